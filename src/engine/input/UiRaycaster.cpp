#include "engine/input/UiRaycaster.h"

#include <algorithm>
#include <tuple>

#include "engine/Engine.h"
#include "engine/assets/RectTransform.h"
#include "engine/input/ICanvasRaycastFilter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace hall::engine {

namespace {

struct Hit {
    GameObject* object;
    int sortingOrder;
    size_t canvasIndex;
    size_t drawIndex;
    auto Key() const { return std::tuple(sortingOrder, canvasIndex, drawIndex); }
};

// One walk down a canvas in draw order, each rectangle placed in its parent's and the canvas
// groups' verdict handed down, so every object is looked at once.
// Overlay canvases only: the filters get no camera.
bool PassesFilters(const GameObject& object, Vector2 point) {
    for (const auto& c : object.Components()) {
        if (c->IsDestroying() || !c->enabled()) continue;
        auto* filter = AsKind<ICanvasRaycastFilter>(c.get());
        if (filter && !filter->IsRaycastLocationValid(point, nullptr)) return false;
    }
    return true;
}

struct Walker {
    Vector2 point;
    int sortingOrder;
    size_t canvasIndex;
    float scale;
    size_t drawIndex = 0;
    std::vector<Hit>& hits;

    // `canvasRoot`: the root canvas itself, which covers the screen whatever its own values.
    void Walk(const Transform& t, Rect parentRect, bool parentAllows, bool canvasRoot) {
        const GameObject& object = *t.gameObject();
        if (!object.activeInHierarchy() || object.IsDestroying()) return;
        size_t index = drawIndex++;
        const RectTransform* rect = nullptr;
        bool graphic = false;
        bool filtered = false;
        for (const auto& c : object.Components()) {
            if (c->IsDestroying()) continue;
            const Component* component = c.get();
            if (!rect) rect = AsKind<RectTransform>(component);
            if (auto* g = AsKind<Graphic>(component); g && g->enabled() && g->raycastTarget) graphic = true;
            if (c->enabled() && IsKind<ICanvasRaycastFilter>(*component)) filtered = true;
        }
        // As RectTransformUtility::ScreenRect: without a rectangle of its own an object's
        // children are anchored in the screen.
        Rect screen = canvasRoot ? parentRect
                      : rect     ? RectTransformUtility::ScreenRectIn(*rect, parentRect, scale)
                                 : RectTransformUtility::ScreenBounds();
        bool allows = CanvasGroup::AllowsRaycastsBelow(object, parentAllows);
        if (graphic && rect && allows && screen.Contains(point) &&
            (!filtered || PassesFilters(object, point)))
            hits.push_back({const_cast<GameObject*>(&object), sortingOrder, canvasIndex, index});
        for (const Transform* child : t.Children())
            Walk(*child, screen, allows, false);
    }
};

void Collect(Vector2 point, std::vector<Hit>& hits) {
    if (!Engine::TryCurrent()) return;
    size_t canvasIndex = 0;
    for (Canvas* canvas : Canvas::EnabledCanvases()) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        Walker walker{point, canvas->sortingOrder, canvasIndex++, canvas->scaleFactor(), 0, hits};
        const Transform* root = canvas->transform();
        bool allows = !root->parent() || CanvasGroup::AllowsRaycasts(root->parent()->gameObject());
        walker.Walk(*root, canvas->ScreenArea(), allows, true);
    }
}

}  // namespace

std::vector<GameObject*> UiRaycaster::RaycastAll(Vector2 screenPoint) {
    std::vector<Hit> hits;
    Collect(screenPoint, hits);
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Key() > b.Key(); });
    std::vector<GameObject*> out;
    out.reserve(hits.size());
    for (const Hit& hit : hits)
        out.push_back(hit.object);
    return out;
}

GameObject* UiRaycaster::RaycastTop(Vector2 screenPoint) {
    std::vector<Hit> hits;
    Collect(screenPoint, hits);
    auto top = std::max_element(hits.begin(), hits.end(),
                                [](const Hit& a, const Hit& b) { return a.Key() < b.Key(); });
    return top == hits.end() ? nullptr : top->object;
}

}  // namespace hall::engine
