#pragma once

#include "engine/Math.h"

namespace hall::engine {

class Camera;

// Implemented by components that narrow where the graphic on their object is hit: the hit
// test asks each enabled one after the rectangle holds the point. `eventCamera` is the
// camera of the canvas (nullptr for a canvas drawn on the screen).
class ICanvasRaycastFilter {
  public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;
};

}  // namespace hall::engine
