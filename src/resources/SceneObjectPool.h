#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace hall {

// A fixed number of copies of one template (a scene object or an object template), made when
// the pool is built and handed out and taken back; the pool never grows.
class SceneObjectPool {
  public:
    SceneObjectPool(std::string poolName, const engine::Object* poolObjectTemplate, int initCount,
                    int maxSize, engine::Transform* poolRoot);

    engine::GameObject* CreateObject();
    void ReturnObject(engine::GameObject* object);
    engine::GameObject* NextAvailableObject();
    void ReturnObjectToPool(const std::string& name, engine::GameObject* object);

    std::string poolName;
    int poolSize = 0;
    int maxSize = 0;
    engine::WeakRef<engine::Transform> poolRoot;
    engine::WeakRef<engine::Object> poolObjectTemplate;
    std::vector<engine::WeakRef<engine::GameObject>> availableObjStack;  // last returned on top

  private:
    std::set<uint64_t> m_created;  // ids of the copies this pool made
};

}  // namespace hall
