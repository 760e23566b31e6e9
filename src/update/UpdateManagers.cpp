#include "update/UpdateManagers.h"

#include "engine/assets/ComponentFactory.h"
#include "lua/Registry.h"
#include "update/ThreadManager.h"

namespace hall {

void RegisterUpdate() {
    lua::Registry::Add("update", &RegisterUpdateLua);
    // Nothing registers a thread manager at start-up; a scene or template that needs one
    // carries it.
    engine::ComponentFactory::Instance().Register<ThreadManager>("ThreadManager");
}

}  // namespace hall
