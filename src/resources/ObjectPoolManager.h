#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/Base.h"
#include "resources/SceneObjectPool.h"
#include "resources/TypedObjectPool.h"

namespace hall {

// Named pools of scene objects cloned from one template, and typed pools of plain objects.
// Lives on "Main" under the key "ObjectPoolManager".
class ObjectPoolManager : public Manager {
  public:
    const char* TypeName() const override { return "ObjectPoolManager"; }

    // The parent of every pooled object: "ObjectPool", made on first use under this object.
    engine::Transform* PoolRootObject();

    SceneObjectPool* CreatePool(const std::string& poolName, int initSize, int maxSize,
                                const engine::Object* poolTemplate);
    SceneObjectPool* GetPool(const std::string& poolName);
    engine::GameObject* Get(const std::string& poolName);
    void Release(const std::string& poolName, engine::GameObject* object);

    template <class T>
    TypedObjectPool<T>* CreatePool(typename TypedObjectPool<T>::Action actionOnGet,
                                   typename TypedObjectPool<T>::Action actionOnRelease) {
        auto pool = std::make_unique<TypedObjectPool<T>>(std::move(actionOnGet), std::move(actionOnRelease));
        TypedObjectPool<T>* raw = pool.get();
        m_ObjectPools[typeid(T).name()] = std::move(pool);
        return raw;
    }
    template <class T>
    TypedObjectPool<T>* GetPool() {
        auto it = m_ObjectPools.find(typeid(T).name());
        return it == m_ObjectPools.end() ? nullptr : static_cast<TypedObjectPool<T>*>(it->second.get());
    }
    template <class T>
    std::optional<T> Get() {
        TypedObjectPool<T>* pool = GetPool<T>();
        return pool ? pool->Get() : std::nullopt;
    }
    template <class T>
    void Release(T element) {
        if (TypedObjectPool<T>* pool = GetPool<T>()) pool->Release(std::move(element));
    }

    engine::WeakRef<engine::Transform> m_PoolRootObject;
    std::map<std::string, std::unique_ptr<SceneObjectPool>> m_SceneObjectPools;
    std::map<std::string, std::unique_ptr<TypedObjectPoolBase>> m_ObjectPools;
};

}  // namespace hall
