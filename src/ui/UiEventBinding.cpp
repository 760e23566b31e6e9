/*
 * Registers the element types, then hands three Lua binding functions to the registry by address,
 * without calling them here.
 */
#include "ui/UiEventBinding.h"

#include "engine/ui/UiComponentTypes.h"
#include "lua/Registry.h"

namespace hall {

void RegisterUiEventBinding() {
    engine::RegisterUiComponentTypes();
    lua::Registry::Add("engine.ui", &RegisterEngineUiLua);
    lua::Registry::Add("ui.events", &RegisterEventUtilLua);
    lua::Registry::Add("engine.input", &RegisterEventSystemLua);
}

}  // namespace hall
