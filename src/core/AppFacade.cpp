#include "core/AppFacade.h"

#include "core/ManagerKeys.h"
#include "core/NotificationNames.h"
#include "core/StartUpCommand.h"

namespace hall {

namespace {
std::unique_ptr<AppFacade> _instance;
}

AppFacade::AppFacade() {
    InitFramework();
}

AppFacade& AppFacade::Instance() {
    if (!_instance) _instance.reset(new AppFacade());
    return *_instance;
}

bool AppFacade::HasInstance() {
    return _instance != nullptr;
}

void AppFacade::InitFramework() {
    Facade::InitFramework();
    RegisterCommand(NotificationNames::START_UP, CommandOf<StartUpCommand>());
}

void AppFacade::StartUp() {
    SendMessageCommand(NotificationNames::START_UP, {});
    RemoveMultiCommand({NotificationNames::START_UP});
}

void AppFacade::Clear() {
    for (const char* key : ManagerKeys::RegistrationOrder)
        RemoveManager(key);
    _instance.reset();  // `this` is gone after this line
}

}  // namespace hall
