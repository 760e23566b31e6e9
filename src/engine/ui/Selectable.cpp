/*
 * Records pointer and selection state from event callbacks; the tint is worked out when asked for,
 * not pushed to a graphic. Selecting goes through the event system, and the selected flag changes
 * only when the select or deselect callback arrives.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace hall::engine {

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return colors.disabledColor;
    // Needs both flags: a press dragged off the element shows the normal tint, and the pressed one
    // again if the pointer returns while held.
    if (m_pointerDown && m_pointerInside) return colors.pressedColor;
    if (m_pointerInside) return colors.highlightedColor;
    return colors.normalColor;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject(), m_groups);
}

void Selectable::Select() {
    if (auto system = EventSystem::Current()) system->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
    m_pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button == PointerButton::Left) m_pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
}

void Selectable::OnSelect(BaseEventData&) {
    m_selected = true;
}

void Selectable::OnDeselect(BaseEventData&) {
    m_selected = false;
}

void Selectable::OnDisable() {
    // Only the pointer state is dropped; the selected flag stays.
    m_pointerInside = m_pointerDown = false;
}

}  // namespace hall::engine
