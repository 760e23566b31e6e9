#include "resources/ObjectPoolManager.h"

#include "engine/Transform.h"

namespace hall {

engine::Transform* ObjectPoolManager::PoolRootObject() {
    if (engine::Transform* root = m_PoolRootObject.Get()) return root;
    engine::GameObject* go = engine::GameObject::Create("ObjectPool");
    engine::Transform* root = go->transform();
    root->SetParent(transform(), false);
    root->localScale = {1, 1, 1};
    root->localPosition = {0, 0, 0};
    m_PoolRootObject = root;
    return root;
}

SceneObjectPool* ObjectPoolManager::CreatePool(const std::string& poolName, int initSize, int maxSize,
                                               const engine::Object* poolTemplate) {
    auto pool =
        std::make_unique<SceneObjectPool>(poolName, poolTemplate, initSize, maxSize, PoolRootObject());
    SceneObjectPool* raw = pool.get();
    m_SceneObjectPools[poolName] = std::move(pool);
    return raw;
}

SceneObjectPool* ObjectPoolManager::GetPool(const std::string& poolName) {
    auto it = m_SceneObjectPools.find(poolName);
    return it == m_SceneObjectPools.end() ? nullptr : it->second.get();
}

engine::GameObject* ObjectPoolManager::Get(const std::string& poolName) {
    SceneObjectPool* pool = GetPool(poolName);
    if (!pool) {
        GameDebug::LogError("Invalid pool name specified: " + poolName, "Normal");
        return nullptr;
    }
    engine::GameObject* object = pool->NextAvailableObject();
    if (!object)
        GameDebug::LogWarning(
            "No object available in pool. Consider setting fixedSize to false.: " + poolName, "Normal");
    return object;
}

void ObjectPoolManager::Release(const std::string& poolName, engine::GameObject* object) {
    SceneObjectPool* pool = GetPool(poolName);
    if (!pool) {
        GameDebug::LogWarning("No pool available with name: " + poolName, "Normal");
        return;
    }
    pool->ReturnObjectToPool(poolName, object);
}

}  // namespace hall
