#pragma once

namespace hall {

namespace lua {
class State;
}

// Adds the hall and room connections' classes ("net") and the scripts' HTTP front,
// LuaHttpMediator ("net.http"), to the Lua binding's registry; the Lua manager registers them
// when it builds the VM. The executable calls it once before start-up.
void RegisterNet();

void RegisterNetLua(lua::State& lua);
void RegisterHttpLua(lua::State& lua);

}  // namespace hall
