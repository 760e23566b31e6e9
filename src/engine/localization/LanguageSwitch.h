#pragma once

#include <string>

#include "engine/Component.h"

namespace hall::engine {

// Carries a language name; applying it makes that language current if the localisation
// package knows it. The name is kept either way.
class LanguageSwitch : public Component {
  public:
    const char* TypeName() const override { return "LanguageSwitch"; }

    std::string language;
    // Whether the package knew the language.
    bool ApplyLanguage() const;
};

}  // namespace hall::engine
