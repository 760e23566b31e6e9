#pragma once

#include "engine/Component.h"

namespace hall {

// Gives the materials of the renderers under its object the run-time shaders of the same
// names (shaders packed with a bundle may not suit the device), when it starts.
class ShaderReset : public engine::Component {
  public:
    const char* TypeName() const override { return "ShaderReset"; }

    void Start() override;
    // Util::ResetShader on its object: how many materials found a shader of their shader's name.
    int ResetShaders();
};

}  // namespace hall
