#include "luahost/LuaHost.h"

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "lua/Registry.h"
#include "luahost/LuaManager.h"

namespace hall {

void RegisterLuaHost() {
    lua::Registry::Add("luahost", &RegisterLuaHostLua);
    StartUpCommand::RegisterManager(ManagerKeys::Lua,
                                    [] { AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua); });
}

}  // namespace hall
