#pragma once

namespace hall {

// Adds the UI helpers' classes (TweenUtil, the tween engine's enumerations) to the Lua
// binding's registry (run when the VM is built).
void RegisterUiLua();

}  // namespace hall
