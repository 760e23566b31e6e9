#pragma once

#include <cstdint>

namespace hall::engine {

// Frame timing as scripts and components see it. Game time is scaled; unscaled and real
// time are not. On the virtual clock real time advances by the frame time too.
struct Time {
    double time = 0;          // game time at the start of this frame (seconds)
    double unscaledTime = 0;  // unscaled game time
    float deltaTime = 0;      // scaled duration of the previous frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;  // game time of the last fixed step
    float timeScale = 1;
    int64_t frameCount = 0;  // frames started so far, this one included
    double realtimeSinceStartup = 0;
};

}  // namespace hall::engine
