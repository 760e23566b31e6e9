#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace hall::engine {

// The hit test of screen points against the UI: the raycast-target graphics of active root
// canvases whose rectangles hold the point and whose canvas groups let raycasts through.
class UiRaycaster {
  public:
    // Top-most first: higher canvas sorting order, then the later canvas, then draw order
    // (children above their parent, later siblings above earlier ones).
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    static GameObject* RaycastTop(Vector2 screenPoint);
};

}  // namespace hall::engine
