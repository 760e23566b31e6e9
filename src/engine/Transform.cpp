#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/LayoutGeneration.h"
#include "engine/Log.h"

namespace hall::engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        PlatformLog::Error("Cannot make " + gameObject()->GetName() + " a child of its own descendant");
        return;
    }
    Vector3 world = position();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    LayoutGeneration::Bump();
    if (parent) {
        parent->m_children.push_back(this);
        gameObject()->SetSceneRecursive(parent->gameObject()->scene());
    }
    if (worldPositionStays) SetPosition(world);
    gameObject()->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    LayoutGeneration::Bump();
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : current->m_children)
            if (child->gameObject()->GetName() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        if (slash == std::string::npos) return const_cast<Transform*>(next);
        current = next;
        start = slash + 1;
    }
    return nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

Vector3 Transform::position() const {
    Vector3 p = localPosition;
    for (const Transform* t = m_parent; t; t = t->m_parent)
        p = p + t->localPosition;
    return p;
}

void Transform::SetPosition(Vector3 world) {
    Vector3 parentWorld = m_parent ? m_parent->position() : Vector3{};
    localPosition = world - parentWorld;
}

}  // namespace hall::engine
