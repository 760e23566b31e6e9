/*
 * Finds a pixel rectangle by climbing from it to its root canvas, or to the last rectangle parent,
 * then applying anchors and offsets on the way back down. The canvas's scale is looked up once at
 * the start and passed through the climb unchanged. No result is kept here, so a later call sees
 * anchors and offsets changed meanwhile.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace hall::engine {

namespace {
// Anchors are fractions of the parent, so only the offsets take the scale. With a parent at 0 and
// 800 wide, both x anchors 0.5, offsets -50 and 50 and scale 2, left is 300 and right 500. Edges
// that cross give a negative size.
Rect Anchored(const RectTransform& rect, Rect parent, float scale) {
    Vector2 min = rect.offsetMin();
    Vector2 max = rect.offsetMax();
    min = {min.x * scale, min.y * scale};
    max = {max.x * scale, max.y * scale};
    float left = parent.x + rect.anchorMin().x * parent.width + min.x;
    float bottom = parent.y + rect.anchorMin().y * parent.height + min.y;
    float right = parent.x + rect.anchorMax().x * parent.width + max.x;
    float top = parent.y + rect.anchorMax().y * parent.height + max.y;
    return {left, bottom, right - left, top - bottom};
}
}  // namespace

Rect RectTransformUtility::ScreenBounds() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return {};
    return {0, 0, static_cast<float>(engine->screen().width), static_cast<float>(engine->screen().height)};
}

namespace {
Rect ScreenRectScaled(const RectTransform& rect, float scale) {
    const GameObject* object = rect.gameObject();
    if (!object) return {};
    // Tested before the parent is looked at: a root canvas ends the climb even when its object has
    // one.
    if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->ScreenArea();
    Transform* parent = object->transform()->parent();
    const RectTransform* parentRect = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    return Anchored(rect,
                    parentRect ? ScreenRectScaled(*parentRect, scale) : RectTransformUtility::ScreenBounds(),
                    scale);
}
}  // namespace

float RectTransformUtility::ScaleOf(const RectTransform& rect) {
    const Canvas* canvas = Canvas::Of(rect.gameObject());
    return canvas ? canvas->scaleFactor() : 1;
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect) {
    return ScreenRectScaled(rect, ScaleOf(rect));
}

Rect RectTransformUtility::ScreenRectIn(const RectTransform& rect, Rect parent, float scale) {
    return Anchored(rect, parent, scale);
}

Rect RectTransformUtility::LocalRect(const RectTransform& rect, Vector2 parentSize) {
    return Anchored(rect, {0, 0, parentSize.x, parentSize.y}, 1);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 point) {
    return ScreenRect(rect).Contains(point);
}

}  // namespace hall::engine
