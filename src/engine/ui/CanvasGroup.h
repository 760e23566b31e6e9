#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace hall::engine {

class GameObject;

// Fades and locks a whole UI subtree: its alpha multiplies the subtree's, `interactable`
// false makes every element below it ignore input, and `blocksRaycasts` false lets the
// pointer pass through the subtree. A group that ignores parent groups stops the walk up.
class CanvasGroup : public Component {
  public:
    const char* TypeName() const override { return "CanvasGroup"; }

    float alpha() const { return m_alpha; }
    void SetAlpha(float value) { m_alpha = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f); }

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The groups on an object and above it, nearest first, kept by a caller asking often
    // while LayoutGeneration stands still (their values are read at each question).
    struct Chain {
        uint64_t generation = ~uint64_t{0};  // none yet
        const GameObject* object = nullptr;
        std::vector<const CanvasGroup*> groups;
    };

    // Whether the groups on `object` and above it allow interaction / raycasts.
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object, Chain& chain);
    static bool AllowsRaycasts(const GameObject* object);
    // The same for `object` when its parent's answer is known (a walk down a tree).
    static bool AllowsRaycastsBelow(const GameObject& object, bool parentAllows);

  private:
    float m_alpha = 1;
};

}  // namespace hall::engine
