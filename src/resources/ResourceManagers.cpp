#include "resources/ResourceManagers.h"

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "resources/ObjectPoolManager.h"
#include "resources/ResourceManager.h"
#include "resources/SpawnManager.h"

namespace hall {

void RegisterResourceManagers() {
    RegisterSpawnComponents();
    StartUpCommand::RegisterManager(ManagerKeys::Resource, [] {
        AppFacade::Instance().AddManager<ResourceManager>(ManagerKeys::Resource);
    });
    StartUpCommand::RegisterManager(ManagerKeys::ObjectPool, [] {
        AppFacade::Instance().AddManager<ObjectPoolManager>(ManagerKeys::ObjectPool);
    });
}

}  // namespace hall
