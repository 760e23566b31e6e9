#pragma once

namespace hall {

// Adds the diagnostics overlay (QConsole) to the Lua binding's registry and gives the memory
// labels the Lua heap's figures (run when the VM is built).
void RegisterDiagnosticsLua();

}  // namespace hall
