#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace hall::engine {

class Collider;

// Implemented by components that want the trigger contacts of their object's colliders.
class ITriggerListener {
  public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

// An axis-aligned box volume. A trigger collider reports, at every fixed step, the colliders
// of other objects that start to overlap it (enter), still overlap it (stay) or no longer do
// (exit) to the listeners on its own object. Rotation is ignored.
class Collider : public Component {
  public:
    const char* TypeName() const override { return "Collider"; }

    bool isTrigger = false;
    Vector3 center;         // offset from the transform's position
    Vector3 size{1, 1, 1};  // full extents, scaled by the transform's local scale

    Vector3 WorldCenter() const;
    Vector3 WorldSize() const;
    bool Overlaps(const Collider& other) const;
    // The colliders in contact with this trigger after the last fixed step.
    std::vector<Collider*> Contacts() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void FixedStep();
    void Raise(void (ITriggerListener::*event)(Collider*), Collider* other);

    std::vector<WeakRef<Collider>> m_contacts;
    int m_hook = 0;
};

}  // namespace hall::engine
