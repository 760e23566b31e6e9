/*
 * Declares the function that binds the widgets to a Lua state.
 */
#pragma once

namespace hall::lua {
class State;
}

namespace hall {

void RegisterWidgetsLua(lua::State& lua);

}  // namespace hall
