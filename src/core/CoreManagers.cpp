/*
 * Hands the start-up command a callback that looks up the facade and adds the timer manager when
 * invoked.
 */
#include "core/CoreManagers.h"

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "core/TimerManager.h"

namespace hall {

void RegisterCoreManagers() {
    StartUpCommand::RegisterManager(
        ManagerKeys::Timer, [] { AppFacade::Instance().AddManager<TimerManager>(ManagerKeys::Timer); });
}

}  // namespace hall
