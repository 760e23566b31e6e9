#pragma once

namespace hall {

// Adds the native bridge's classes to the Lua binding's registry (as "platform"); the Lua
// manager registers them when it builds the VM. The executable calls it before start-up.
void RegisterPlatformLua();

}  // namespace hall
