#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace hall::engine {

// Position in the hierarchy: a parent and ordered children. Positions are kept as plain
// local values; world values compose translation only (the shell needs no rotation maths).
class Transform : public Component {
  public:
    const char* TypeName() const override { return "Transform"; }

    Transform* parent() const { return m_parent; }
    // Re-parents; nullptr makes the object a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a "/"-separated path of names (inactive objects included).
    Transform* Find(const std::string& path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    const std::vector<Transform*>& Children() const { return m_children; }

    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles;
    Vector3 position() const;
    void SetPosition(Vector3 world);

  private:
    friend class GameObject;
    friend class Engine;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

}  // namespace hall::engine
