/*
 * Recolours a finished mesh: the vertices are read out as a stream, coloured by their height and
 * handed back. A disabled component leaves the mesh as it was.
 */
#include "widgets/Gradient.h"

#include <algorithm>

#include "engine/ui/VertexHelper.h"

namespace hall {

void Gradient::ModifyMesh(engine::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    std::vector<engine::UIVertex> vertices;
    vh.GetUIVertexStream(vertices);
    ApplyGradient(vertices);
    vh.AddUIVertexTriangleStream(vertices);
}

void Gradient::ApplyGradient(std::vector<engine::UIVertex>& vertices) const {
    if (vertices.empty()) return;
    auto [low, high] =
        std::minmax_element(vertices.begin(), vertices.end(),
                            [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
    float bottom = low->position.y;
    float height = high->position.y - bottom;
    for (auto& v : vertices) {
        // With heights from 100 to 300, a vertex at 150 gets t = 50 / 200 = 0.25, a quarter of the
        // way to topColor. A flat mesh would divide by zero, so it takes bottomColor throughout.
        float t = height > 0 ? (v.position.y - bottom) / height : 0.0f;
        engine::Color c{bottomColor.r + (topColor.r - bottomColor.r) * t,
                        bottomColor.g + (topColor.g - bottomColor.g) * t,
                        bottomColor.b + (topColor.b - bottomColor.b) * t,
                        bottomColor.a + (topColor.a - bottomColor.a) * t};
        v.color = engine::Color32::From(c);
    }
}

}  // namespace hall
