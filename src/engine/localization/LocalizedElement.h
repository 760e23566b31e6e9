#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/UIEvent.h"

namespace hall::engine {

// Shows the translation of its term on the text (or else the image) of its object: on
// creation, on a new term and whenever the current language changes. For an image the
// translation names a sprite of a loaded bundle. After writing it raises `onLocalize` with
// the translations of the term and of the secondary term (empty without one).
class LocalizedElement : public Component {
  public:
    const char* TypeName() const override { return "LocalizedElement"; }

    std::string term;
    std::string secondaryTerm;
    UIEvent<const std::string&, const std::string&> onLocalize;

    // Takes the terms and localizes at once.
    void SetTerm(const std::string& primary, const std::string& secondary = {});
    // Localizes now; without a translation of the term in the current language nothing is
    // written and nothing raised. Whether it localized.
    bool OnLocalize();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace hall::engine
