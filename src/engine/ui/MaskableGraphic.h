#pragma once

#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIVertex.h"

namespace hall::engine {

class VertexHelper;

// A graphic with a mesh: by default one quad over its rectangle in its colour. The mesh is
// built on demand (there is no renderer to keep it current), then handed to the mesh
// modifiers on the object in component order.
class MaskableGraphic : public Graphic {
  public:
    const char* TypeName() const override { return "MaskableGraphic"; }

    // Builds the mesh now and returns it as a triangle list.
    const std::vector<UIVertex>& Rebuild();
    const std::vector<UIVertex>& mesh() const { return m_mesh; }
    // Makes the rectangle the size of what the graphic shows; nothing by default.
    virtual void SetNativeSize() {}

  protected:
    virtual void OnPopulateMesh(VertexHelper& vh);

  private:
    std::vector<UIVertex> m_mesh;
};

}  // namespace hall::engine
