#pragma once

#include <string>
#include <vector>

#include "core/AppFacade.h"
#include "core/Interfaces.h"
#include "core/ManagerKeys.h"
#include "engine/Component.h"

namespace hall {

class LuaManager;
class ObjectPoolManager;
class ResourceManager;
class SoundManager;
class ThreadManager;
class TimerManager;

// Base of every manager and view: the facade and cached accessors of the main managers.
// A cache is refreshed whenever its manager is gone.
class Base : public engine::Component {
  public:
    const char* TypeName() const override { return "Base"; }

    AppFacade& facade() { return AppFacade::Instance(); }
    hall::TimerManager* TimerManager();

    // The managers above the core: the core names them but does not know them, so these are
    // typed lookups that a caller instantiates by including the manager's header.
    template <class T = hall::LuaManager>
    T* LuaManager() {
        return CachedManager<T>(m_LuaMgr, ManagerKeys::Lua);
    }
    template <class T = hall::ResourceManager>
    T* ResManager() {
        return CachedManager<T>(m_ResMgr, ManagerKeys::Resource);
    }
    template <class T = hall::SoundManager>
    T* SoundManager() {
        return CachedManager<T>(m_SoundMgr, ManagerKeys::Sound);
    }
    template <class T = hall::ThreadManager>
    T* ThreadManager() {
        return CachedManager<T>(m_ThreadMgr, ManagerKeys::Thread);
    }
    template <class T = hall::ObjectPoolManager>
    T* ObjPoolManager() {
        return CachedManager<T>(m_ObjectPoolMgr, ManagerKeys::ObjectPool);
    }

    void RegisterMessage(IView* view, const std::vector<std::string>& messages);
    void RemoveMessage(IView* view, const std::vector<std::string>& messages);

  protected:
    template <class T>
    T* CachedManager(engine::WeakRef<engine::Component>& cache, const char* key) {
        if (engine::Component* live = cache.Get()) return static_cast<T*>(live);
        // After a restart has dropped the facade there is nothing to find; do not build a new one.
        if (!AppFacade::HasInstance()) return nullptr;
        T* found = AppFacade::Instance().GetManager<T>(key);
        cache = found;
        return found;
    }

    engine::WeakRef<engine::Component> m_LuaMgr;
    engine::WeakRef<engine::Component> m_ResMgr;
    engine::WeakRef<engine::Component> m_SoundMgr;
    engine::WeakRef<engine::Component> m_TimerMgr;
    engine::WeakRef<engine::Component> m_ThreadMgr;
    engine::WeakRef<engine::Component> m_ObjectPoolMgr;
};

// Base of every registered manager.
class Manager : public Base {
  public:
    const char* TypeName() const override { return "Manager"; }
};

// Base of views.
class View : public Base, public IView {
  public:
    const char* TypeName() const override { return "View"; }
    void OnMessage(IMessage& /*message*/) override {}
    engine::ObjectId ViewObjectId() const override { return Id(); }
};

}  // namespace hall
