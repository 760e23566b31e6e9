/*
 * Clicks and submits share one flip that needs an interactable toggle; code sets the state
 * directly, and listeners run once it is stored.
 */
#include "engine/ui/Toggle.h"

namespace hall::engine {

void Toggle::Set(bool value, bool notify) {
    if (m_isOn == value) return;
    m_isOn = value;
    if (notify) onValueChanged.Invoke(value);
}

void Toggle::Flip() {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left) Flip();
}

void Toggle::OnSubmit(BaseEventData&) {
    Flip();
}

}  // namespace hall::engine
