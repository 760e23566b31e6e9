/*
 * Connects the resource code to start-up, Lua and the protocol receiver. RegisterResources creates
 * no manager; the functions it registers add them to the facade when they run.
 */
#include "resources/Resources.h"

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "lua/Registry.h"
#include "luahost/LuaManager.h"
#include "resources/ObjectPoolManager.h"
#include "resources/ProtocolReceiver.h"
#include "resources/ResourceManager.h"
#include "resources/SpawnManager.h"

namespace hall {

namespace {

// The registered Lua manager, looked up at each call (a restart makes a new one).
class LuaManagerProtocols : public IProtocolReceiver {
  public:
    // The bytes are dropped when there is no facade or no Lua manager yet.
    void CallFunctionByPB(const std::string& funcName, const std::vector<uint8_t>& bytes) override {
        if (!AppFacade::HasInstance()) return;
        if (auto* luaManager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua))
            luaManager->CallFunctionByPB(funcName, bytes);
    }
};

}  // namespace

void RegisterResources() {
    // Static because ResourceManager keeps only the raw pointer and reads it whenever a protocol
    // bundle arrives, long after this function has returned.
    static LuaManagerProtocols protocols;
    RegisterSpawnComponents();
    lua::Registry::Add("resources", &RegisterResourcesLua);
    ResourceManager::SetProtocolReceiver(&protocols);
    StartUpCommand::RegisterManager(ManagerKeys::Resource, [] {
        AppFacade::Instance().AddManager<ResourceManager>(ManagerKeys::Resource);
    });
    StartUpCommand::RegisterManager(ManagerKeys::ObjectPool, [] {
        AppFacade::Instance().AddManager<ObjectPoolManager>(ManagerKeys::ObjectPool);
    });
}

}  // namespace hall
