#pragma once

namespace hall {

// Adds the core's classes to the Lua binding's registry (run when the VM is built).
void RegisterCoreLua();

}  // namespace hall
