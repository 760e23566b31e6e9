#pragma once

namespace hall {

namespace lua {
class State;
}

// Adds the native bridge's classes to the Lua binding's registry (as "platform"); the Lua
// manager registers them when it builds the VM. The executable calls it once before start-up.
void RegisterPlatform();

void RegisterPlatformLua(lua::State& lua);

}  // namespace hall
