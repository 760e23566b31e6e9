#pragma once

namespace hall {

namespace lua {
class State;
}

// Registers the engine's UI element types and the localisation components with the component
// factory, tells the start-up command how to add the "LocalizationManager", and adds the UI
// classes Lua needs to the binding's registry: the engine's elements, rectangles, canvases
// ("engine.ui"), EventUtil and PointerEventListener ("ui.events"), pointer input on objects
// ("engine.input"), TweenUtil and the tween engine's enumerations ("ui"), the localisation
// classes ("localization"). The executable calls it once before start-up.
void RegisterUi();

void RegisterEngineUiLua(lua::State& lua);
void RegisterEventUtilLua(lua::State& lua);
void RegisterEventSystemLua(lua::State& lua);
void RegisterTweenUtilLua(lua::State& lua);
void RegisterLocalizationLua(lua::State& lua);

}  // namespace hall
