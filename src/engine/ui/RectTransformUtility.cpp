#include "engine/ui/RectTransformUtility.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace hall::engine {

namespace {
Rect Anchored(const RectTransform& rect, Rect parent) {
    Vector2 min = rect.offsetMin();
    Vector2 max = rect.offsetMax();
    float left = parent.x + rect.anchorMin.x * parent.width + min.x;
    float bottom = parent.y + rect.anchorMin.y * parent.height + min.y;
    float right = parent.x + rect.anchorMax.x * parent.width + max.x;
    float top = parent.y + rect.anchorMax.y * parent.height + max.y;
    return {left, bottom, right - left, top - bottom};
}
}  // namespace

Rect RectTransformUtility::ScreenBounds() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return {};
    return {0, 0, static_cast<float>(engine->screen().width), static_cast<float>(engine->screen().height)};
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect) {
    const GameObject* object = rect.gameObject();
    if (!object) return {};
    if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return ScreenBounds();
    Transform* parent = object->transform()->parent();
    const RectTransform* parentRect = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    return Anchored(rect, parentRect ? ScreenRect(*parentRect) : ScreenBounds());
}

Rect RectTransformUtility::ScreenRectIn(const RectTransform& rect, Rect parent) {
    return Anchored(rect, parent);
}

Rect RectTransformUtility::LocalRect(const RectTransform& rect, Vector2 parentSize) {
    return Anchored(rect, {0, 0, parentSize.x, parentSize.y});
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 point) {
    return ScreenRect(rect).Contains(point);
}

}  // namespace hall::engine
