#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace hall::engine {

namespace {
template <class F>
bool AllGroups(const GameObject* object, F allows) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!allows(*group)) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace hall::engine
