#pragma once

namespace hall {

// Registers the widget component types for templates and their Lua members (run at start-up,
// before the Lua VM is built).
void RegisterWidgets();

}  // namespace hall
