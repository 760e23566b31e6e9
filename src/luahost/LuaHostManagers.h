#pragma once

namespace hall {

namespace lua {
class State;
}

// Tells the start-up command how to add the Lua manager (first of all managers), and adds the
// Lua host's classes to the binding's registry. The executable calls it before start-up.
void RegisterLuaHostManagers();

// What Lua sees of the Lua host's classes (registered through lua::Registry as "luahost").
void RegisterLuaHostLua(lua::State& lua);

}  // namespace hall
