#pragma once

#include <memory>

#include "engine/GameObject.h"

namespace hall {

// A lazily created component on a scene object of its own; made again after it was destroyed.
template <class T>
class ComponentSingleton {
  public:
    static T* Instance() {
        if (T* live = s_instance.Get()) return live;
        engine::GameObject* go = engine::GameObject::Create("");
        T* made = go->AddComponent<T>();
        s_instance = made;
        return made;
    }
    static T* GetInstance() { return s_instance.Get(); }
    static void DestoryInstance() {
        if (T* live = s_instance.Get()) engine::Destroy(live->gameObject());
    }

  private:
    static inline engine::WeakRef<T> s_instance;
};

// A lazily created plain process-wide object.
template <class T>
class Singleton {
  public:
    static T& Instance() {
        if (!s_instance) s_instance = std::make_unique<T>();
        return *s_instance;
    }
    static T* GetInstance() { return s_instance.get(); }

  private:
    static inline std::unique_ptr<T> s_instance;
};

// Keeps its scene object across scene changes.
class DontDestroy : public engine::Component {
  public:
    const char* TypeName() const override { return "DontDestroy"; }
    void Awake() override { engine::DontDestroyOnLoad(gameObject()); }
};

}  // namespace hall
