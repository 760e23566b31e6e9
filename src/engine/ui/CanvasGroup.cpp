/*
 * Answers whether canvas groups let an object interact or take raycasts, either by walking up from
 * the object or, in AllowsRaycastsBelow, one level at a time from the parent's answer. Disabled
 * groups and those being destroyed have no say in either direction.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/LayoutGeneration.h"
#include "engine/ui/ComponentKind.h"

namespace hall::engine {

namespace {
// The refusal is tested before ignoreParentGroups, so a group that ignores its parents can still
// refuse for itself. Without any refusing group the answer is true.
template <class F>
bool AllGroups(const GameObject* object, F allows) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->Components()) {
            auto* group = AsKind<CanvasGroup>(c.get());
            if (!group || !group->enabled() || group->IsDestroying()) continue;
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

bool CanvasGroup::AllowsInteraction(const GameObject* object, Chain& chain) {
    uint64_t now = LayoutGeneration::Current();
    // Only the list of groups is cached, disabled ones included, because their flags are read
    // below on each call. Reuse relies on the generation changing whenever the parents or
    // components do; otherwise the raw pointers would go stale.
    if (chain.object != object || chain.generation != now) {
        chain.object = object;
        chain.generation = now;
        chain.groups.clear();
        for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
            for (const auto& c : t->gameObject()->Components())
                if (auto* group = AsKind<CanvasGroup>(c.get())) chain.groups.push_back(group);
    }
    for (const CanvasGroup* group : chain.groups) {
        if (!group->enabled() || group->IsDestroying()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) return true;
    }
    return true;
}

bool CanvasGroup::AllowsRaycastsBelow(const GameObject& object, bool parentAllows) {
    for (const auto& c : object.Components()) {
        auto* group = AsKind<CanvasGroup>(c.get());
        if (!group || !group->enabled() || group->IsDestroying()) continue;
        if (!group->blocksRaycasts) return false;
        // An ignoring group overrides the parent: with parentAllows false and blocksRaycasts true,
        // the answer is true.
        if (group->ignoreParentGroups) return true;
    }
    return parentAllows;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace hall::engine
