#include "diagnostics/FpsCounter.h"

#include <string>

#include "diagnostics/QConsole.h"
#include "engine/Engine.h"

namespace hall {

namespace {
// Frame times are single-precision: at a steady 30 fps, 16 frames add up to a hair over 16/30 s
// and the plain quotient truncates to 29. The allowance is far below one frame per second.
constexpr float kRoundingAllowance = 1e-3f;
}  // namespace

FpsCounter::FpsCounter(QConsole& console) {
    console.onUpdateCallback.push_back([this] { Update(); });
    console.onGUICallback.push_back([this] { OnGUI(); });
}

void FpsCounter::Update() {
    ++frameCount;
    // Real frame time: slow motion does not change the frame rate.
    rateDuration += engine::Engine::Current().time().unscaledDeltaTime;
    if (rateDuration > 0.5f) {
        fps = static_cast<int>(static_cast<float>(frameCount) / rateDuration + kRoundingAllowance);
        frameCount = 0;
        rateDuration = 0;
    }
}

void FpsCounter::OnGUI() {
    engine::Gui& gui = engine::Engine::Current().gui();
    gui.SetColor({0, 0, 0, 1});
    gui.Label(kLabelRect, "fps:" + std::to_string(fps));
}

}  // namespace hall
