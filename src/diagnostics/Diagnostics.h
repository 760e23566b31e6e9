#pragma once

namespace hall {

namespace lua {
class State;
}

// Adds the diagnostics overlay (QConsole) to the Lua binding's registry ("diagnostics"); when
// the VM is built the memory labels get the Lua heap's figures. The executable calls it once
// before start-up.
void RegisterDiagnostics();

void RegisterDiagnosticsLua(lua::State& lua);

}  // namespace hall
