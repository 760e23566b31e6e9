/*
 * Runs the shader reset at start and on each direct call.
 */
#include "widgets/ShaderReset.h"

#include "core/Util.h"

namespace hall {

void ShaderReset::Start() {
    ResetShaders();
}

int ShaderReset::ResetShaders() {
    return Util::ResetShader(gameObject());
}

}  // namespace hall
