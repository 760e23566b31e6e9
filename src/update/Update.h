#pragma once

namespace hall {

namespace lua {
class State;
}

// Adds the update folder's Lua classes to the binding's registry ("update"), the thread
// manager, the loading scene and the configuration loader to the component types that scenes
// and templates may carry, and hands the localisation manager the loading flow's texts
// (LanguageTerm). The executable calls it once before start-up.
void RegisterUpdate();

void RegisterUpdateLua(lua::State& state);

}  // namespace hall
