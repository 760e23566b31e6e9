// The Lua host's registration: one function per class file, run in this order.
#include "lua/Binding.h"
#include "luahost/LuaHost.h"

namespace hall {

void RegisterLuaHostLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterLuaHostLua");
    RegisterLuaManagerLua(lua);
    RegisterMessagingLua(lua);
    RegisterScriptSupportLua(lua);
}

}  // namespace hall
