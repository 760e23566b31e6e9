/*
 * Builds the graphic's mesh in two stages: OnPopulateMesh makes a plain coloured quad, then the
 * active mesh modifiers on the same object alter it in component order.
 */
#include "engine/ui/MaskableGraphic.h"

#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace hall::engine {

const std::vector<UIVertex>& MaskableGraphic::Rebuild() {
    VertexHelper vh;
    OnPopulateMesh(vh);
    if (GameObject* go = gameObject()) {
        for (const auto& c : go->Components()) {
            if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            if (auto* modifier = AsKind<IMeshModifier>(c.get())) modifier->ModifyMesh(vh);
        }
    }
    // The returned reference is to the member m_mesh, so the next Rebuild changes what a caller
    // holds.
    vh.GetUIVertexStream(m_mesh);
    return m_mesh;
}

void MaskableGraphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    Rect screen = RectTransformUtility::ScreenRect(*rect);
    // Vertices are relative to the pivot: a pivot x of 0.5 on a width of 100 gives left = -50.
    float left = -rect->pivot().x * screen.width;
    float bottom = -rect->pivot().y * screen.height;
    Color32 c = Color32::From(color);
    vh.AddVert({{left, bottom, 0}, c});
    vh.AddVert({{left, bottom + screen.height, 0}, c});
    vh.AddVert({{left + screen.width, bottom + screen.height, 0}, c});
    vh.AddVert({{left + screen.width, bottom, 0}, c});
    // The corners run clockwise from the bottom left, and both triangles share the diagonal 0-2.
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

}  // namespace hall::engine
