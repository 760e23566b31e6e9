/*
 * Registers the spawn components, the Lua classes and the two managers of the resource code for
 * start-up. No manager is created here: each is added to the facade when its registered function
 * runs.
 */
#include "resources/ResourceManagers.h"

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "lua/Registry.h"
#include "luahost/LuaManager.h"
#include "resources/ObjectPoolManager.h"
#include "resources/ResourceManager.h"
#include "resources/SpawnManager.h"

namespace hall {

void RegisterResourcesLua(lua::State& lua);

void RegisterResourceManagers() {
    RegisterSpawnComponents();
    lua::Registry::Add("resources", &RegisterResourcesLua);
    ResourceManager::callFunctionByPB = [](const std::string& funcName, const std::vector<uint8_t>& bytes) {
        // Without a facade or a Lua manager the bytes are dropped; both are looked up at each
        // call.
        if (!AppFacade::HasInstance()) return;
        if (auto* luaManager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua))
            luaManager->CallFunctionByPB(funcName, bytes);
    };
    StartUpCommand::RegisterManager(ManagerKeys::Resource, [] {
        AppFacade::Instance().AddManager<ResourceManager>(ManagerKeys::Resource);
    });
    StartUpCommand::RegisterManager(ManagerKeys::ObjectPool, [] {
        AppFacade::Instance().AddManager<ObjectPoolManager>(ManagerKeys::ObjectPool);
    });
}

}  // namespace hall
