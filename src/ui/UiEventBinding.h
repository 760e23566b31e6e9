#pragma once

namespace hall {

namespace lua {
class State;
}

// Registers the engine's UI element types with the component factory and adds the UI
// classes Lua needs to the binding's registry: the engine's elements, rectangles, canvases
// ("engine.ui"), EventUtil and PointerEventListener ("ui.events"), pointer input on objects
// ("engine.input"). The
// executable calls it once before start-up.
void RegisterUiEventBinding();

void RegisterEngineUiLua(lua::State& lua);
void RegisterEventUtilLua(lua::State& lua);
void RegisterEventSystemLua(lua::State& lua);

}  // namespace hall
