#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/assets/RectTransform.h"

namespace hall {

// Keeps a panel's anchors on the screen's safe area (away from notches and rounded corners).
class SetCanvasBounds : public engine::Component {
  public:
    const char* TypeName() const override { return "SetCanvasBounds"; }

    engine::WeakRef<engine::RectTransform> panel;
    engine::Rect lastSafeArea;

    void Update() override;
    // Applies `area` when it differs from the last one applied.
    void ApplySafeArea(engine::Rect area);
};

}  // namespace hall
