#pragma once

namespace hall {

namespace lua {
class State;
}

// Tells the start-up command how to add the managers that live in the core and adds the
// core's classes to the Lua binding's registry ("core"). The executable calls it once before
// start-up.
void RegisterCore();

// What Lua sees of the core (GameDebug, the timers, Const, Util).
void RegisterCoreLua(lua::State& lua);

}  // namespace hall
