/*
 * Looks its terms up in Localization, writes the result to the object's text or image and then
 * raises the event. Creation, SetTerm and a language change all go through OnLocalize.
 */
#include "engine/localization/LocalizedElement.h"

#include "engine/Log.h"
#include "engine/localization/Localization.h"
#include "engine/localization/SpriteLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hall::engine {

void LocalizedElement::SetTerm(const std::string& primary, const std::string& secondary) {
    term = primary;
    secondaryTerm = secondary;
    OnLocalize();
}

bool LocalizedElement::OnLocalize() {
    if (term.empty()) return false;
    std::optional<std::string> primary = Localization::GetTranslation(term);
    if (!primary) return false;
    std::string secondary;
    // A missing secondary translation becomes an empty string and does not stop the rest.
    if (!secondaryTerm.empty()) secondary = Localization::GetTranslation(secondaryTerm).value_or("");

    // With both on the object only the text is written; with neither, the event is still raised.
    if (Text* text = GetComponent<Text>()) {
        text->text = *primary;
    } else if (Image* image = GetComponent<Image>()) {
        if (Sprite* sprite = FindLoadedSprite(*primary))
            image->SetSprite(sprite);
        else
            PlatformLog::Warning("localized image " + GetName() + ": no loaded sprite " + *primary);
    }
    // A listener may destroy this element; the event copies its listeners first.
    onLocalize.Invoke(*primary, secondary);
    return true;
}

void LocalizedElement::Awake() {
    // Registered even if no translation exists yet, so that a later language change reaches this
    // element.
    Localization::AddElement(this);
    OnLocalize();
}

void LocalizedElement::OnDestroy() {
    Localization::RemoveElement(this);
}

}  // namespace hall::engine
