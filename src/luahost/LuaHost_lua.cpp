// The Lua host's registration: one function per class file, run in this order.
#include "lua/Binding.h"
#include "luahost/LuaHostManagers.h"

namespace hall {

void RegisterLuaManagerLua(lua::State& lua);
void RegisterMessagingLua(lua::State& lua);
void RegisterScriptSupportLua(lua::State& lua);

void RegisterLuaHostLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterLuaHostLua");
    RegisterLuaManagerLua(lua);
    RegisterMessagingLua(lua);
    RegisterScriptSupportLua(lua);
}

}  // namespace hall
