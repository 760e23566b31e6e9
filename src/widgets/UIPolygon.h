#pragma once

#include "engine/input/ICanvasRaycastFilter.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/MaskableGraphic.h"

namespace hall {

// An invisible hit area in the shape of the polygon collider on its object: pointers outside
// the polygon pass through to what lies beneath.
class UIPolygon : public engine::MaskableGraphic, public engine::ICanvasRaycastFilter {
  public:
    const char* TypeName() const override { return "UIPolygon"; }

    engine::PolygonCollider2D* polygon();
    engine::WeakRef<engine::PolygonCollider2D> _polygon;

    bool IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) override;

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace hall
