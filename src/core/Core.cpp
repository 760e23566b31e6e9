/*
 * Hands the start-up command a callback that adds the timer manager, and the Lua registry the
 * function registering the core's classes.
 */
#include "core/Core.h"

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "core/TimerManager.h"
#include "lua/Registry.h"

namespace hall {

void RegisterCore() {
    StartUpCommand::RegisterManager(
        ManagerKeys::Timer, [] { AppFacade::Instance().AddManager<TimerManager>(ManagerKeys::Timer); });
    lua::Registry::Add("core", &RegisterCoreLua);
}

}  // namespace hall
