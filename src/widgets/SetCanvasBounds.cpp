/*
 * Asks the platform bridge for the safe area each frame and turns a changed one into panel
 * anchors, which are fractions of the screen size.
 */
#include "widgets/SetCanvasBounds.h"

#include "engine/Engine.h"
#include "platform/CrossPlatformInterface.h"

namespace hall {

void SetCanvasBounds::Update() {
    auto bridge = CrossPlatformInterface::Instance().CrossPlatFormInstance();
    if (bridge) ApplySafeArea(bridge->GetSafeArea());
}

void SetCanvasBounds::ApplySafeArea(engine::Rect area) {
    if (area == lastSafeArea) return;
    const engine::Screen& screen = engine::Engine::Current().screen();
    // A screen without size gives no fractions; the area is tried again next frame.
    if (screen.width <= 0 || screen.height <= 0) return;
    if (engine::RectTransform* rect = panel.Get()) {
        float width = static_cast<float>(screen.width);
        float height = static_cast<float>(screen.height);
        // On a 2000 by 1000 screen, an area at (100, 0) of 1800 by 1000 gives the anchors (0.05,
        // 0) and (0.95, 1).
        rect->SetAnchorMin({area.x / width, area.y / height});
        rect->SetAnchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
    }
    lastSafeArea = area;
}

}  // namespace hall
