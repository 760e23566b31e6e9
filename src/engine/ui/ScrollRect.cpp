#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace hall::engine {

namespace {
// Moves below a thousandth of a pixel are rounding, not scrolling.
constexpr float kStill = 0.001f;

float Clamp01(float v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_viewport.Get()) return v;
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 ScrollRect::Range() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Rect cr = RectTransformUtility::ScreenRect(*c);
    Rect vr = RectTransformUtility::ScreenRect(*v);
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Rect cr = RectTransformUtility::ScreenRect(*c);
    Rect vr = RectTransformUtility::ScreenRect(*v);
    Vector2 range = Range();
    return {range.x > 0 ? Clamp01((vr.x - cr.x) / range.x) : 0,
            range.y > 0 ? Clamp01((vr.y - cr.y) / range.y) : 0};
}

void ScrollRect::MoveTo(Vector2 normalized) {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return;
    Vector2 before = normalizedPosition();
    Rect cr = RectTransformUtility::ScreenRect(*c);
    Rect vr = RectTransformUtility::ScreenRect(*v);
    Vector2 range = Range();
    // The content's bottom left goes to the view's, less the hidden part before the position.
    float dx = range.x > 0 ? (vr.x - Clamp01(normalized.x) * range.x) - cr.x : 0;
    float dy = range.y > 0 ? (vr.y - Clamp01(normalized.y) * range.y) - cr.y : 0;
    if (std::abs(dx) < kStill && std::abs(dy) < kStill) return;
    // The moves are screen pixels; the position is in the canvas's units.
    float scale = RectTransformUtility::ScaleOf(*c);
    if (scale > 0)
        c->SetAnchoredPosition({c->anchoredPosition().x + dx / scale, c->anchoredPosition().y + dy / scale});
    Vector2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    MoveTo(value);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    MoveTo({value, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    MoveTo({normalizedPosition().x, value});
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button == PointerButton::Left && isActiveAndEnabled()) m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!m_dragging || !isActiveAndEnabled()) return;
    Vector2 range = Range();
    Vector2 n = normalizedPosition();
    // Dragging the content up shows what lies below it, so the position goes down.
    if (horizontal && range.x > 0) n.x -= data.delta.x / range.x;
    if (vertical && range.y > 0) n.y -= data.delta.y / range.y;
    MoveTo(n);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button == PointerButton::Left) m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled()) return;
    Vector2 range = Range();
    Vector2 n = normalizedPosition();
    // Scrolling up shows the top: the wheel moves the view, not the content.
    if (vertical && range.y > 0) n.y += data.scrollDelta.y * scrollSensitivity / range.y;
    if (horizontal && range.x > 0) n.x += data.scrollDelta.x * scrollSensitivity / range.x;
    MoveTo(n);
}

}  // namespace hall::engine
