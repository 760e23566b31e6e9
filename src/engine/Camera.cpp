/*
 * Maps pixels to world units with one scale for both axes, taken from the screen height. At size 5
 * and height 720 a pixel is 10/720 units, so y = 720 lies 5 above the centre.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace hall::engine {

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Screen& s = Engine::Current().screen();
    // A size of zero or less counts as 1, which keeps the division below defined.
    float width = s.width > 0 ? static_cast<float>(s.width) : 1.0f;
    float height = s.height > 0 ? static_cast<float>(s.height) : 1.0f;
    float unitsPerPixel = 2 * orthographicSize / height;
    Vector3 centre = transform() ? transform()->position() : Vector3{};
    return {centre.x + (screen.x - width / 2) * unitsPerPixel,
            centre.y + (screen.y - height / 2) * unitsPerPixel, centre.z + screen.z};
}

}  // namespace hall::engine
