/*
 * Clicks and submits both go through Press, so its interactable check covers them and calls from
 * code.
 */
#include "engine/ui/Button.h"

namespace hall::engine {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

}  // namespace hall::engine
