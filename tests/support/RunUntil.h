#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace hall::testing {

// Frames on the real clock, for tests whose peers (loopback servers, worker threads) run in
// real time: calls `frame` until `done` holds or `limit` has passed, resting `pause` between
// frames so that those peers get to run. Returns whether `done` holds at the end.
inline bool RunUntil(const std::function<bool()>& done, const std::function<void()>& frame,
                     std::chrono::duration<double> limit, std::chrono::microseconds pause) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        frame();
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
    return done();
}

}  // namespace hall::testing
