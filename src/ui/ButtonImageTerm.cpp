/*
 * Picks a sprite by the position of the current language in languages and puts it on the image.
 * Enabling and releasing use normals, pressing uses presses, and the pointer events change nothing
 * unless the button is interactable.
 */
#include "ui/ButtonImageTerm.h"

#include "engine/localization/Localization.h"

namespace hall {

int ButtonImageTerm::CurrentIndex() const {
    const std::string current = engine::Localization::CurrentLanguage();
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == current) return static_cast<int>(i);
    return -1;
}

void ButtonImageTerm::Awake() {
    // A reference already set is kept; only an empty one is looked up.
    if (!btn) btn = GetComponent<engine::Button>();
    if (!image) image = GetComponent<engine::Image>();
}

void ButtonImageTerm::OnEnable() {
    Show(normals);
}

void ButtonImageTerm::OnPointerDown(engine::PointerEventData&) {
    if (Interactable()) Show(presses);
}

void ButtonImageTerm::OnPointerUp(engine::PointerEventData&) {
    if (Interactable()) Show(normals);
}

bool ButtonImageTerm::Interactable() const {
    engine::Button* button = btn.Get();
    return button && button->interactable;
}

void ButtonImageTerm::Show(const std::vector<engine::WeakRef<engine::Sprite>>& sprites) {
    // -1 means an unlisted language, and the image then stays as it is.
    int index = CurrentIndex();
    engine::Image* target = image.Get();
    // An array shorter than the language list does not say which image goes with which.
    if (index < 0 || !target || sprites.size() < languages.size()) return;
    target->SetSprite(sprites[static_cast<size_t>(index)].Get());
}

}  // namespace hall
