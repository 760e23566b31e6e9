#pragma once

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/assets/ObjectTreeData.h"

namespace hall::engine {

class ObjectTemplate;

// Makes scene objects from described data. Every object and component is created and every
// field set before any creation hook runs, so a component's Awake sees its fields and the
// objects it references; then the roots are activated as the data says.
class ObjectBuilder {
  public:
    // Builds the roots of `data` (in the active scene, or under `parent` keeping their local
    // values); returns them in order.
    static std::vector<GameObject*> Build(const ObjectTreeData& data, Transform* parent = nullptr);

    // Turns a live object and its descendants into data. Components whose type is not
    // registered with the component factory are left out (logged once per type).
    static std::shared_ptr<ObjectTreeData> Capture(const GameObject& root);
};

// A copy of a template, named after it with "(Clone)".
GameObject* Instantiate(const ObjectTemplate& original, Transform* parent = nullptr);
// A deep copy of a live object; references inside the copied tree point at the copies.
// Without a parent the copy is a root at the original's world position.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace hall::engine
