#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace hall::engine {

// A 2D polygon area around its object: `points` (plus `offset`) in the object's space, scaled
// by its local scale. Rotation is ignored, as elsewhere in the engine.
class PolygonCollider2D : public Component {
  public:
    const char* TypeName() const override { return "PolygonCollider2D"; }

    std::vector<Vector2> points;
    Vector2 offset;

    // Whether a world point lies inside the polygon (even-odd rule; fewer than three points
    // hold nothing).
    bool OverlapPoint(Vector2 worldPoint) const;
    // Where the object's origin is in the world: on a canvas, the pivot of its rectangle (a
    // canvas on the screen has one world unit per pixel); elsewhere the transform's position.
    Vector2 WorldOrigin() const;
};

}  // namespace hall::engine
