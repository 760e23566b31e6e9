#pragma once

namespace hall::engine {

class VertexHelper;

// Implemented by components that change the mesh of the UI graphic on their object each time
// it is rebuilt (only while they are active and enabled).
class IMeshModifier {
  public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace hall::engine
