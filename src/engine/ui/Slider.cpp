/*
 * Keeps a value within a range and shows it by stretching the fill's anchors. Pointer input is
 * turned into a fraction of the slider's rectangle, then into a value; axis moves add a step to
 * the value instead. Both end in the same setter as code does, which clamps, rounds, updates the
 * fill and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace hall::engine {

namespace {
// Where `point` lies along `rect` (0 at the start of the direction, 1 at its end), clamped.
float Along(const Component& c, Vector2 point, bool vertical, bool reversed) {
    auto* rect = c.gameObject()->GetComponent<RectTransform>();
    if (!rect) return 0;
    Rect r = RectTransformUtility::ScreenRect(*rect);
    float length = vertical ? r.height : r.width;
    if (length <= 0) return 0;
    // For a rectangle at x 100 and 200 wide, a point at x 150 gives 0.25, or 0.75 when reversed.
    float t = std::clamp(vertical ? (point.y - r.y) / length : (point.x - r.x) / length, 0.0f, 1.0f);
    return reversed ? 1 - t : t;
}
}  // namespace

void Slider::SetMinValue(float value) {
    m_min = value;
    // Running the current value through the setter again pulls it into the new range: value 0 with
    // range 5 to 10 becomes 5 and is reported.
    Set(m_value, true);
}

void Slider::SetMaxValue(float value) {
    m_max = value;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
}

void Slider::Set(float value, bool notify) {
    // The minimum may be above the maximum, but std::clamp needs its bounds in order.
    float lo = std::min(m_min, m_max);
    float hi = std::max(m_min, m_max);
    float v = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    if (m_wholeNumbers) v = std::round(v);
    if (v == m_value) {
        UpdateVisuals();  // the range may have moved under an unchanged value
        return;
    }
    m_value = v;
    UpdateVisuals();
    // Comes after the value and fill are updated, so listeners read the new state, and last
    // because one may destroy the slider.
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetFillRect(RectTransform* rect) {
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    RectTransform* fill = m_fillRect.Get();
    if (!fill) return;
    float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    switch (direction) {
        case Direction::LeftToRight:
            fill->SetAnchorMin({0, 0});
            fill->SetAnchorMax({n, 1});
            break;
        case Direction::RightToLeft:
            fill->SetAnchorMin({1 - n, 0});
            fill->SetAnchorMax({1, 1});
            break;
        case Direction::BottomToTop:
            fill->SetAnchorMin({0, 0});
            fill->SetAnchorMax({1, n});
            break;
        case Direction::TopToBottom:
            fill->SetAnchorMin({0, 1 - n});
            fill->SetAnchorMax({1, 1});
            break;
    }
}

float Slider::normalizedValue() const {
    // An empty range would otherwise divide by zero.
    if (m_max == m_min) return 0;
    // Also holds for a range that runs downwards: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
    return (m_value - m_min) / (m_max - m_min);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(m_min + (m_max - m_min) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::FollowPointer(const PointerEventData& data) {
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    SetNormalizedValue(Along(*this, data.position, vertical, reversed));
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button == PointerButton::Left && IsInteractable()) FollowPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button == PointerButton::Left && IsInteractable()) FollowPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;  // the handle follows the pointer at once
}

void Slider::OnMove(AxisEventData& data) {
    if (!IsInteractable()) return;
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // A tenth of the range per unit of movement: from 0 to 50, a move of 1 takes 20 to 25, or to
    // 15 when reversed. Whole numbers step by 1, as a smaller step could round back to the same
    // value.
    float step = m_wholeNumbers ? 1 : (m_max - m_min) * 0.1f;
    float along = vertical ? data.moveVector.y : data.moveVector.x;
    if (along == 0) return;
    SetValue(m_value + step * (reversed ? -along : along));
}

}  // namespace hall::engine
