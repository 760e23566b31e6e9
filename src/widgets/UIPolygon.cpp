/*
 * Draws nothing and answers hit tests from the polygon collider, looked up on first use; without a
 * collider no point hits.
 */
#include "widgets/UIPolygon.h"

#include "engine/Camera.h"
#include "engine/ui/VertexHelper.h"

namespace hall {

engine::PolygonCollider2D* UIPolygon::polygon() {
    if (!_polygon) _polygon = GetComponent<engine::PolygonCollider2D>();
    return _polygon.Get();
}

bool UIPolygon::IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) {
    engine::PolygonCollider2D* area = polygon();
    if (!area) return false;
    // With no camera the screen point is compared with the polygon as it is.
    engine::Vector2 world = screenPoint;
    if (eventCamera) {
        engine::Vector3 p = eventCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        world = {p.x, p.y};
    }
    return area->OverlapPoint(world);
}

void UIPolygon::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
}

}  // namespace hall
