#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace hall::engine {

class Component;
class Transform;
class Scene;
class Engine;

// A scene object: a name, a tag, a layer, an activation flag, a transform and components.
// Objects are owned by the engine; code keeps raw pointers only within a callback and
// WeakRef handles across frames.
class GameObject : public Object {
  public:
    // Creates an object in the active scene (or in `scene`).
    static GameObject* Create(std::string name = "New Game Object", Scene* scene = nullptr);
    ~GameObject() override;

    const char* TypeName() const override { return "GameObject"; }

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return m_destroying; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Adds an already constructed component (component factories use this).
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    int ChildCount() const;
    GameObject* ChildObject(int index) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Active objects only, in creation order. A name with "/" is a path from a root object.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject*);
    GameObject(std::string name, Scene* scene);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);

    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
    std::vector<std::unique_ptr<Component>> m_components;
    size_t m_objectSlot = static_cast<size_t>(-1);
};

// Destroys an object or component at the end of the frame (or after `delay` seconds).
void Destroy(Object* object, float delay = 0);
// Destroys now: hooks run before this returns.
void DestroyImmediate(Object* object);
// Keeps a root object (the root of `object`) across scene changes.
void DontDestroyOnLoad(GameObject* object);

}  // namespace hall::engine

#include "engine/Component.h"
#include "engine/Transform.h"

namespace hall::engine {
template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || m_activeInHierarchy)
        if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < ChildCount(); ++i)
        if (T* t = ChildObject(i)->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
}  // namespace hall::engine
