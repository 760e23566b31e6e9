#pragma once

namespace hall::engine {

// Registers the UI element types with the component factory, so that object templates and
// scenes can carry them (docs/ui.md lists the fields). Safe to call again.
void RegisterUiComponentTypes();

}  // namespace hall::engine
