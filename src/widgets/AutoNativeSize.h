#pragma once

#include "engine/Component.h"
#include "engine/ui/MaskableGraphic.h"

namespace hall {

// Sizes a graphic to what it shows, once, when the component starts.
class AutoNativeSize : public engine::Component {
  public:
    const char* TypeName() const override { return "AutoNativeSize"; }

    engine::WeakRef<engine::MaskableGraphic> image;

    void Start() override;
};

}  // namespace hall
