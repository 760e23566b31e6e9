#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/assets/Material.h"

namespace hall::engine {

// Something drawn in the scene with materials shared with other renderers.
class Renderer : public Component {
  public:
    const char* TypeName() const override { return "Renderer"; }

    std::vector<WeakRef<Material>> sharedMaterials;
};

}  // namespace hall::engine
