/*
 * Tests a point against the polygon by counting the edges that a ray from the point towards
 * greater x crosses; an odd count means inside.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/assets/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace hall::engine {

Vector2 PolygonCollider2D::WorldOrigin() const {
    if (auto* rect = GetComponent<RectTransform>()) {
        Rect r = RectTransformUtility::ScreenRect(*rect);
        // The pivot is a fraction of the rectangle: x 100, width 200 and pivot 0.5 give 200.
        return {r.x + rect->pivot().x * r.width, r.y + rect->pivot().y * r.height};
    }
    Vector3 p = transform() ? transform()->position() : Vector3{};
    return {p.x, p.y};
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    if (points.size() < 3) return false;
    Vector2 origin = WorldOrigin();
    Vector3 scale = transform() ? transform()->localScale : Vector3{1, 1, 1};
    auto world = [&](const Vector2& p) {
        return Vector2{origin.x + (p.x + offset.x) * scale.x, origin.y + (p.y + offset.y) * scale.y};
    };
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        Vector2 a = world(points[i]);
        Vector2 b = world(points[j]);
        // Only edges whose ends lie on different sides of the point's height count, which also
        // keeps b.y - a.y from being zero.
        if ((a.y > worldPoint.y) != (b.y > worldPoint.y) &&
            worldPoint.x < (b.x - a.x) * (worldPoint.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace hall::engine
