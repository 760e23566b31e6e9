#include "engine/input/UiRaycaster.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace hall::engine {

namespace {

struct Hit {
    GameObject* object;
    int sortingOrder;
    size_t canvasIndex;
    size_t drawIndex;
};

bool IsTarget(const GameObject& object, Vector2 point) {
    bool graphic = false;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) graphic = true;
    if (!graphic) return false;
    auto* rect = object.GetComponent<RectTransform>();
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, point) &&
           CanvasGroup::AllowsRaycasts(&object);
}

void Walk(Transform* t, int sortingOrder, size_t canvasIndex, size_t& drawIndex, Vector2 point,
          std::vector<Hit>& hits) {
    GameObject* object = t->gameObject();
    if (!object->activeInHierarchy() || object->IsDestroying()) return;
    size_t index = drawIndex++;
    if (IsTarget(*object, point)) hits.push_back({object, sortingOrder, canvasIndex, index});
    for (Transform* child : t->Children())
        Walk(child, sortingOrder, canvasIndex, drawIndex, point, hits);
}

}  // namespace

std::vector<GameObject*> UiRaycaster::RaycastAll(Vector2 screenPoint) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return {};
    std::vector<Hit> hits;
    size_t canvasIndex = 0;
    for (GameObject* object : engine->AllObjects()) {
        auto* canvas = object->GetComponent<Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        size_t drawIndex = 0;
        Walk(object->transform(), canvas->sortingOrder, canvasIndex++, drawIndex, screenPoint, hits);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.drawIndex > b.drawIndex;
    });
    std::vector<GameObject*> out;
    out.reserve(hits.size());
    for (const Hit& hit : hits)
        out.push_back(hit.object);
    return out;
}

GameObject* UiRaycaster::RaycastTop(Vector2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace hall::engine
