#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace hall::engine {

// An orthographic 2D camera looking down the z axis from its transform's position; it sees
// `orthographicSize` world units above and below its centre over the whole screen.
class Camera : public Component {
  public:
    const char* TypeName() const override { return "Camera"; }

    float orthographicSize = 5;

    // A screen point (pixels, origin bottom left) as a world position; the z of `screen` is
    // the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

}  // namespace hall::engine
