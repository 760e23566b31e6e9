// What Lua sees of the Lua manager.
#include "core/Base.h"
#include "lua/Binding.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"

namespace hall {

// Makes the manager usable from scripts. InitStart is offered as a whole, not as the steps it is
// made of, so a script cannot run them out of order through this class.
void RegisterLuaManagerLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterLuaManagerLua");
    // The core registers Base and Manager with their members; the chain to Component must be
    // there either way.
    lua.DeclareBase<Base, engine::Component>();
    lua.DeclareBase<Manager, Base>();
    // In the chain below, a Doc describes the Class or Method just before it, so the two have to
    // move together. DoFile and CallFunction go through lambdas because they deal in vectors of
    // values: VarArgs turns DoFile's vector into separate Lua results and gathers CallFunction's
    // extra arguments into one.
    lua.Class<LuaManager, Manager>("LuaManager")
        .Doc("Owns the VM: starts the scripts and carries the shell's calls into Lua.")
        .Method("InitStart", &LuaManager::InitStart)
        .Doc("Starts the scripts: search path, bootstrap script, \"Main\" and its Main(), the frame looper.")
        .Method("DoFile", [](LuaManager& m, const std::string& name) { return lua::VarArgs{m.DoFile(name)}; })
        .Doc("Runs a script by name through the loader; its results (a Lua error when missing or failing).")
        .Method("CallFunction", [](LuaManager& m, const std::string& name,
                                   lua::VarArgs args) { return m.CallFunction(name, args.values); })
        .Doc(
            "CallFunction(name, ...): calls the function at the dotted name; its results, nothing when it "
            "does not exist.")
        .Method("CallFunctionByPB", &LuaManager::CallFunctionByPB)
        .Doc("CallFunctionByPB(name, bytes): calls the function with a protocol description's bytes.")
        .Method("CallFunctionByReceive", &LuaManager::CallFunctionByReceive)
        .Doc(
            "CallFunctionByReceive(name, connection, cmdid, payload): calls the function as a server packet "
            "does.")
        .Method("LuaGC", &LuaManager::LuaGC)
        .Doc("Runs a full garbage collection.")
        .Method("Close", &LuaManager::Close)
        .Doc("Stops the looper and disposes of the VM (after the current call when called from Lua).");
}

}  // namespace hall
