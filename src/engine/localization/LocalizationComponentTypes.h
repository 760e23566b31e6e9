#pragma once

namespace hall::engine {

// Registers the localisation package's components with the component factory, so that
// object templates (a localization bundle's object, localized texts and images) can carry
// them. Safe to call again.
//   LanguageSource:   "languages": [{"name": "Chinese", "code": "zh"}, ...],
//                     "terms": {"KEY": ["first language", "second language"], ...}
//   LanguageSwitch:   "language"
//   LocalizedElement: "term", "secondaryTerm"
void RegisterLocalizationComponentTypes();

}  // namespace hall::engine
