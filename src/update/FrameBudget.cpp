/*
 * Measures how much of the current frame's share is left, with one clock for all callers,
 * restarted by the first call that sees a new frame number.
 */
#include "update/FrameBudget.h"

#include <chrono>

#include "engine/Engine.h"

namespace hall::update {

namespace {

using Clock = std::chrono::steady_clock;

struct FrameClock {
    int64_t frame = -1;
    Clock::time_point start;
};

double Remaining() {
    static FrameClock clock;
    auto& engine = engine::Engine::Current();
    auto now = Clock::now();
    if (clock.frame != engine.time().frameCount) {
        clock.frame = engine.time().frameCount;
        clock.start = now;
    }
    // Without a positive target rate 30 is assumed, giving 0.85 / 30, about 28 ms.
    int rate = engine.application().targetFrameRate > 0 ? engine.application().targetFrameRate : 30;
    double budget = FrameBudget::kShare / rate;
    return budget - std::chrono::duration<double>(now - clock.start).count();
}

}  // namespace

bool FrameBudget::HasTime() {
    return Remaining() > 0;
}

int FrameBudget::RemainingMs() {
    double left = Remaining();
    // Truncated: 0.4 ms left gives 0 here while HasTime is still true.
    return left > 0 ? static_cast<int>(left * 1000) : 0;
}

}  // namespace hall::update
