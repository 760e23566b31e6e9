/*
 * Keeps copies of one template in two lists, unAllotObjs for idle and allotObjs for lent ones, and
 * moves them between the lists as Fetch and Return are called. Initialize fills the idle list up
 * front, and Fetch makes a further copy when that list is empty. Clear destroys the copies in both
 * lists.
 */
#include "resources/SpawnPool.h"

#include <algorithm>

#include "core/GameDebug.h"
#include "engine/Transform.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "resources/SpawnManager.h"

namespace hall {

namespace {
void Place(engine::GameObject* go, engine::Transform* parent) {
    // Scale and position are set after the parent, so whatever the move does to them, the copy
    // ends at scale 1 and offset 0.
    go->transform()->SetParent(parent, false);
    go->transform()->localScale = {1, 1, 1};
    go->transform()->localPosition = {0, 0, 0};
}
}  // namespace

std::string SpawnPool::TemplateName() const {
    engine::Object* original = templateObject.Get();
    return original ? original->GetName() : std::string();
}

engine::GameObject* SpawnPool::Copy() const {
    engine::Object* original = templateObject.Get();
    if (auto* go = dynamic_cast<engine::GameObject*>(original)) return engine::Instantiate(*go);
    if (auto* tpl = dynamic_cast<engine::ObjectTemplate*>(original)) return engine::Instantiate(*tpl);
    return nullptr;
}

engine::Transform* SpawnPool::Home() const {
    SpawnManager* sm = manager.Get();
    return sm ? sm->transform() : nullptr;
}

void SpawnPool::Initialize(SpawnManager* sm) {
    // Set before the loop, because Home looks up the parent through it.
    manager = sm;
    if (cacheSize <= 0) return;
    for (int i = 1; i <= cacheSize; ++i) {
        engine::GameObject* copy = Copy();
        if (!copy) break;
        Place(copy, Home());
        copy->SetActive(false);
        // Numbered from 1: a cacheSize of 3 on Door gives Door(1) to Door(3).
        copy->SetName(TemplateName() + "(" + std::to_string(i) + ")");
        unAllotObjs.emplace_back(copy);
    }
    availabeCount = static_cast<int>(unAllotObjs.size());
}

void SpawnPool::Clear() {
    manager.Reset();
    for (auto* list : {&unAllotObjs, &allotObjs})
        for (auto& ref : *list)
            if (engine::GameObject* go = ref.Get()) engine::DestroyImmediate(go);
    unAllotObjs.clear();
    allotObjs.clear();
    availabeCount = 0;
}

engine::GameObject* SpawnPool::Fetch(engine::Transform* parent) {
    // Copies the scripts destroyed are forgotten.
    std::erase_if(unAllotObjs, [](const auto& ref) { return !ref; });
    availabeCount = static_cast<int>(unAllotObjs.size());
    engine::GameObject* copy = nullptr;
    if (unAllotObjs.empty()) {
        copy = Copy();
        if (!copy) return nullptr;
        // With Door(1) and Door(2) lent and none idle, the new copy is Door(3).
        copy->SetName(TemplateName() + "(" + std::to_string(allotObjs.size() + 1) + ")");
        Place(copy, parent ? parent : Home());
        allotObjs.emplace_back(copy);
    } else {
        // The copy idle longest goes first, and the purge above ensures that it still exists.
        copy = unAllotObjs.front().Get();
        unAllotObjs.erase(unAllotObjs.begin());
        allotObjs.emplace_back(copy);
        --availabeCount;
        if (parent) copy->transform()->SetParent(parent, true);
    }
    copy->SetActive(true);
    return copy;
}

// gameobj must not be null; OnRecycle checks that before calling.
void SpawnPool::Return(engine::GameObject* gameobj) {
    engine::WeakRef<engine::GameObject> ref(gameobj);
    // A second entry for one object would let Fetch lend it to two callers.
    if (std::find(unAllotObjs.begin(), unAllotObjs.end(), ref) != unAllotObjs.end()) {
        GameDebug::LogError("An object cannot be recycled twice: " + gameobj->GetName(), "Normal");
        return;
    }
    std::erase(allotObjs, ref);
    unAllotObjs.push_back(ref);
    ++availabeCount;
    Place(gameobj, Home());
    gameobj->SetActive(false);
}

}  // namespace hall
