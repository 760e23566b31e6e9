#pragma once

namespace hall {

namespace lua {
class State;
}

// Tells the start-up command how to add the Lua manager (first of all managers), and adds the
// Lua host's classes to the binding's registry ("luahost"). The executable calls it before
// start-up.
void RegisterLuaHost();

// What Lua sees of the Lua host's classes: all of the parts below.
void RegisterLuaHostLua(lua::State& lua);
void RegisterLuaManagerLua(lua::State& lua);
void RegisterMessagingLua(lua::State& lua);
void RegisterScriptSupportLua(lua::State& lua);

}  // namespace hall
