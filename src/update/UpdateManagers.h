#pragma once

namespace hall {

namespace lua {
class State;
}

// Adds the update folder's Lua classes to the binding's registry and the thread manager to
// the component types that scenes and templates may carry. The executable calls it once
// before start-up.
void RegisterUpdate();
void RegisterUpdateLua(lua::State& state);

}  // namespace hall
