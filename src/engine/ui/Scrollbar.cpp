/*
 * Keeps a value and a handle size, both from 0 to 1, and turns them into the handle's anchors.
 * Presses and drags become a value that passes the same clamping, snapping and change check as one
 * set by code. The handle is moved before listeners hear of a new value; a new size moves it
 * without an event.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace hall::engine {

void Scrollbar::Set(float value, bool notify) {
    float v = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. Counts of 0 and 1 skip this, which also
    // avoids a division by zero.
    if (m_steps > 1) v = std::round(v * static_cast<float>(m_steps - 1)) / static_cast<float>(m_steps - 1);
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    // Kept last, since a listener may destroy the scrollbar.
    if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float value) {
    m_size = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = m_handleRect.Get();
    if (!handle) return;
    // The value spans only the room the handle leaves: value 0.5 with size 0.2 puts it from 0.4 to
    // 0.6, and value 1 ends it at the bar's edge.
    float start = m_value * (1 - m_size);
    switch (direction) {
        case Direction::LeftToRight:
            handle->SetAnchorMin({start, 0});
            handle->SetAnchorMax({start + m_size, 1});
            break;
        case Direction::RightToLeft:
            handle->SetAnchorMin({1 - start - m_size, 0});
            handle->SetAnchorMax({1 - start, 1});
            break;
        case Direction::BottomToTop:
            handle->SetAnchorMin({0, start});
            handle->SetAnchorMax({1, start + m_size});
            break;
        case Direction::TopToBottom:
            handle->SetAnchorMin({0, 1 - start - m_size});
            handle->SetAnchorMax({1, 1 - start});
            break;
    }
}

void Scrollbar::SetNumberOfSteps(int steps) {
    m_steps = std::max(0, steps);
    Set(m_value, true);
}

void Scrollbar::FollowPointer(const PointerEventData& data) {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return;
    Rect r = RectTransformUtility::ScreenRect(*rect);
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The handle's centre follows the pointer over the part of the bar it can travel.
    float length = vertical ? r.height : r.width;
    float travel = length * (1 - m_size);
    if (travel <= 0) return;
    // On a bar 200 pixels long with size 0.2, a pointer 100 pixels in gives 100 - 20 = 80 of 160
    // pixels of travel, so 0.5.
    float offset = (vertical ? data.position.y - r.y : data.position.x - r.x) - length * m_size / 2;
    float t = std::clamp(offset / travel, 0.0f, 1.0f);
    SetValue(reversed ? 1 - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button == PointerButton::Left && IsInteractable()) FollowPointer(data);
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (data.button == PointerButton::Left && IsInteractable()) FollowPointer(data);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

}  // namespace hall::engine
