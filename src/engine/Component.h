#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Task.h"

namespace hall::engine {

class GameObject;
class Transform;
class Engine;

// Base of every component. Hooks follow the game-engine life cycle:
// Awake (inside AddComponent when the object is active, else on its first activation),
// OnEnable/OnDisable on every change of "active and enabled", Start before the first Update,
// then FixedUpdate / Update / LateUpdate / OnGUI each frame, OnDestroy when destroyed.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    const char* TypeName() const override { return "Component"; }

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& GetName() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroying() const { return m_destroying; }

    // Tasks started here stop when the component is destroyed or its object deactivated.
    TaskHandle StartCoroutine(Task task);
    void StopCoroutine(TaskHandle handle);
    void StopAllCoroutines();

    // Calls `action` after `delay` seconds and then every `interval` seconds of game time.
    void InvokeRepeating(std::string name, std::function<void()> action, float delay, float interval);
    void Invoke(std::string name, std::function<void()> action, float delay);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Whether Update/LateUpdate/FixedUpdate/OnGUI run this frame (started, enabled, active).
    bool Runnable() const { return m_runnable; }

  private:
    friend class GameObject;
    friend class Engine;
    void RefreshActiveState();

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableDelivered = false;  // OnEnable ran and OnDisable has not yet
    bool m_started = false;
    bool m_runnable = false;
    bool m_destroying = false;
    size_t m_loopSlot = static_cast<size_t>(-1);
};

}  // namespace hall::engine

#include "engine/GameObject.h"

namespace hall::engine {
template <class T>
T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->template GetComponent<T>() : nullptr;
}
}  // namespace hall::engine
