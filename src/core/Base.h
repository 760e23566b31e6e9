#pragma once

#include <string>
#include <vector>

#include "core/AppFacade.h"
#include "core/Interfaces.h"
#include "engine/Component.h"

namespace hall {

class TimerManager;

// Base of every manager and view: the facade and cached accessors of the main managers.
// A cache is refreshed whenever its manager is gone. Subsystems above the core add their
// managers' accessors through CachedManager.
class Base : public engine::Component {
  public:
    const char* TypeName() const override { return "Base"; }

    AppFacade& facade() { return AppFacade::Instance(); }
    hall::TimerManager* TimerManager();

    void RegisterMessage(IView* view, const std::vector<std::string>& messages);
    void RemoveMessage(IView* view, const std::vector<std::string>& messages);

  protected:
    template <class T>
    T* CachedManager(engine::WeakRef<engine::Component>& cache, const char* key) {
        if (engine::Component* live = cache.Get()) return static_cast<T*>(live);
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
