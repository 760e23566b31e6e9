/*
 * Hands RegisterDiagnosticsLua to the registry under "diagnostics" without running it here.
 */
#include "diagnostics/Diagnostics.h"

#include "lua/Registry.h"

namespace hall {

void RegisterDiagnostics() {
    lua::Registry::Add("diagnostics", &RegisterDiagnosticsLua);
}

}  // namespace hall
