#pragma once

namespace hall {

namespace lua {
class State;
}

// Registers the widget component types for templates and adds their Lua members to the
// binding's registry ("widgets"). The executable calls it once before start-up.
void RegisterWidgets();

void RegisterWidgetsLua(lua::State& lua);

}  // namespace hall
