/*
 * Stocks copies of a template at construction, lends them out through NextAvailableObject and
 * takes them back through ReturnObjectToPool. Idle copies wait inactive in availableObjStack,
 * while m_created keeps the id of each copy made, by which a return is accepted or refused. Copies
 * are held weakly, so one destroyed while idle is dropped when its turn comes.
 */
#include "resources/SceneObjectPool.h"

#include <algorithm>

#include "core/GameDebug.h"
#include "engine/Transform.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"

namespace hall {

namespace {
// Index in the high 32 bits, generation in the low: index 1, generation 2 gives 0x100000002. The
// generation keeps a newer object at a reused index from matching an old copy.
uint64_t Key(const engine::Object* object) {
    return (static_cast<uint64_t>(object->Id().index) << 32) | object->Id().generation;
}
}  // namespace

SceneObjectPool::SceneObjectPool(std::string name, const engine::Object* objectTemplate, int initCount,
                                 int max, engine::Transform* root)
    : poolName(std::move(name)),
      poolSize(initCount),
      maxSize(max),
      poolRoot(root),
      poolObjectTemplate(objectTemplate) {
    // Both helpers read members set above. With three copies, the third ends on top and goes out
    // first.
    for (int i = 0; i < initCount; ++i)
        if (engine::GameObject* copy = CreateObject()) ReturnObject(copy);
}

engine::GameObject* SceneObjectPool::CreateObject() {
    // A template that is gone, or of neither type below, gives null, and the constructor then
    // stocks nothing.
    engine::Object* original = poolObjectTemplate.Get();
    engine::GameObject* copy = nullptr;
    if (auto* go = dynamic_cast<engine::GameObject*>(original)) {
        copy = engine::Instantiate(*go);
    } else if (auto* tpl = dynamic_cast<engine::ObjectTemplate*>(original)) {
        copy = engine::Instantiate(*tpl);
    }
    // Recorded before any caller gets the copy; without the entry ReturnObjectToPool would refuse
    // it.
    if (copy) m_created.insert(Key(copy));
    return copy;
}

void SceneObjectPool::ReturnObject(engine::GameObject* object) {
    if (!object) return;
    object->SetActive(false);
    // A copy given back twice stays in the stack once, so it is never handed out twice.
    if (std::find(availableObjStack.begin(), availableObjStack.end(),
                  engine::WeakRef<engine::GameObject>(object)) == availableObjStack.end())
        availableObjStack.emplace_back(object);
    object->transform()->SetParent(poolRoot.Get(), false);
}

engine::GameObject* SceneObjectPool::NextAvailableObject() {
    while (!availableObjStack.empty()) {
        engine::GameObject* object = availableObjStack.back().Get();
        availableObjStack.pop_back();
        if (!object) continue;  // destroyed while idle
        object->SetActive(true);
        return object;
    }
    GameDebug::LogWarning("No object available & cannot grow pool: " + poolName, "Normal");
    return nullptr;
}

void SceneObjectPool::ReturnObjectToPool(const std::string& name, engine::GameObject* object) {
    // An object this pool did not make is refused too: taking it would mix two pools.
    if (name == poolName && object && m_created.count(Key(object))) {
        ReturnObject(object);
        return;
    }
    GameDebug::LogError("Trying to add object to incorrect pool " + poolName + " ", "Normal");
}

}  // namespace hall
