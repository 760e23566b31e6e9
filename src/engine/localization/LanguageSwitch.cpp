/*
 * Passes the component's language name to Localization and returns its answer.
 */
#include "engine/localization/LanguageSwitch.h"

#include "engine/localization/Localization.h"

namespace hall::engine {

bool LanguageSwitch::ApplyLanguage() const {
    return Localization::SetCurrentLanguage(language);
}

}  // namespace hall::engine
