#pragma once

#include <functional>

namespace hall {

namespace lua {
class State;
}

// Tells the start-up command how to add the "LocalizationManager", registers the
// localisation components (the package's, LocalizeParam, ButtonImageTerm) with the component
// factory and adds their Lua classes to the binding's registry ("localization").
// `initLoadingTexts` runs when the manager has stored "Language" (the loading flow's texts).
// The executable calls it once before the first scene loads.
void RegisterLocalization(std::function<void()> initLoadingTexts = {});

void RegisterLocalizationLua(lua::State& lua);

}  // namespace hall
