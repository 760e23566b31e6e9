#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace hall {

class SpawnManager;

// Ready-made copies of one template (a scene object or an object template), kept by a
// SpawnManager. Copies are named template name + "(n)"; recycling finds the pool by the part
// of a copy's name before "(".
class SpawnPool {
  public:
    void Initialize(SpawnManager* sm);
    void Clear();
    engine::GameObject* Fetch(engine::Transform* parent);
    void Return(engine::GameObject* gameobj);
    // The template's name (empty while the template is gone).
    std::string TemplateName() const;

    engine::WeakRef<engine::Object> templateObject;  // "template" in layout data
    int cacheSize = 0;
    engine::WeakRef<SpawnManager> manager;
    std::vector<engine::WeakRef<engine::GameObject>> unAllotObjs;
    std::vector<engine::WeakRef<engine::GameObject>> allotObjs;
    int availabeCount = 0;

  private:
    engine::GameObject* Copy() const;
    engine::Transform* Home() const;
};

}  // namespace hall
