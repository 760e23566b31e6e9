#pragma once

namespace hall {

// Adds the hall and room connections' classes to the Lua binding's registry (as "net"); the
// Lua manager registers them when it builds the VM. The executable calls it before start-up.
void RegisterNetLua();

}  // namespace hall
