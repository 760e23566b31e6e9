#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/UIVertex.h"

namespace hall {

// A vertical two-colour gradient over the mesh of the UI graphic on its object: bottomColor
// at the lowest vertex, topColor at the highest.
class Gradient : public engine::Component, public engine::IMeshModifier {
  public:
    const char* TypeName() const override { return "Gradient"; }

    engine::Color topColor;
    engine::Color bottomColor;

    void ModifyMesh(engine::VertexHelper& vh) override;
    // Replaces each vertex's colour by the blend for its height.
    void ApplyGradient(std::vector<engine::UIVertex>& vertices) const;
};

}  // namespace hall
