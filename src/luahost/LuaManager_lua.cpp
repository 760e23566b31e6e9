// What Lua sees of the Lua manager.
#include "core/Base.h"
#include "lua/Binding.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"

namespace hall {

void RegisterLuaManagerLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterLuaManagerLua");
    // The core registers Base and Manager with their members; the chain to Component must be
    // there either way.
    lua.DeclareBase<Base, engine::Component>();
    lua.DeclareBase<Manager, Base>();
    lua.Class<LuaManager, Manager>("LuaManager")
        .Method("InitStart", &LuaManager::InitStart)
        .Method("DoFile", [](LuaManager& m, const std::string& name) { return lua::VarArgs{m.DoFile(name)}; })
        .Method("CallFunction", [](LuaManager& m, const std::string& name,
                                   lua::VarArgs args) { return m.CallFunction(name, args.values); })
        .Method("CallFunctionByPB", &LuaManager::CallFunctionByPB)
        .Method("CallFunctionByReceive", &LuaManager::CallFunctionByReceive)
        .Method("LuaGC", &LuaManager::LuaGC)
        .Method("Close", &LuaManager::Close);
}

}  // namespace hall
