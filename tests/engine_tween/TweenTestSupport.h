#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/TweenManager.h"

namespace hall::engine::testing {

// A virtual 30 fps engine. A tween made between frames is shown at its start in the next
// frame (`Begin`); every later frame advances it by 1/30 s.
class TweenTest : public ::testing::Test {
  public:
    void SetUp() override {
        PlatformLog::SetEchoToStderr(false);
        TweenManager::Init(false, true, TweenLogLevel::Default);
    }
    void TearDown() override { TweenManager::Init(false, true, TweenLogLevel::Default); }

    // The frame that shows the new tweens at their start.
    void Begin() { engine.RunFrame(); }
    void Seconds(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 30))); }

    // A float that tweens read and write.
    Tweener<float>& FloatTween(float& value, float end, float duration) {
        return TweenManager::Instance().To<float>([&value] { return value; },
                                                  [&value](float v) { value = v; }, end, duration);
    }

    Engine engine;
};

}  // namespace hall::engine::testing
