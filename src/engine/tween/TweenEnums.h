#pragma once

namespace hall::engine {

// The tween engine's enumerations. Their numbers are fixed: scripts pass them as plain numbers,
// and docs/tweens.md lists them.

enum class Ease : int {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InElastic = 22,
    OutElastic = 23,
    InOutElastic = 24,
    InBack = 25,
    OutBack = 26,
    InOutBack = 27,
    InBounce = 28,
    OutBounce = 29,
    InOutBounce = 30,
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline bool IsKnownEase(Ease ease) {
    return static_cast<int>(ease) >= 0 && static_cast<int>(ease) <= static_cast<int>(Ease::InOutBounce);
}

// What a tween does when one loop ends and another begins.
enum class LoopType : int {
    Restart = 0,      // jump back to the start
    Yoyo = 1,         // play the next loop backwards
    Incremental = 2,  // continue from the end value, adding the change again
};
inline bool IsKnownLoopType(LoopType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 2;
}

// How a path runs through its points.
enum class PathType : int {
    Linear = 0,      // straight segments
    CatmullRom = 1,  // a smooth curve through every point
};
inline bool IsKnownPathType(PathType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 1;
}

// Which axes an object turns about when it is oriented along its path.
enum class PathMode : int {
    Ignore = 0,    // never turned
    Full3D = 1,    // forward (+z) points along the path: turns about x and y
    TopDown = 2,   // path in the x-z plane: turns about y only
    SideView = 3,  // path in the x-y plane: +x points along the path, turns about z only
};
inline bool IsKnownPathMode(PathMode mode) {
    return static_cast<int>(mode) >= 0 && static_cast<int>(mode) <= 3;
}

// How a rotation tween reaches its target angles.
enum class RotateMode : int {
    Shortest = 0,  // each angle takes the shorter way round (at most 180 degrees)
    Full = 1,      // angles run literally from the current to the given values (720 is two turns)
    Relative = 2,  // the given angles are added to the current ones
};
inline bool IsKnownRotateMode(RotateMode mode) {
    return static_cast<int>(mode) >= 0 && static_cast<int>(mode) <= 2;
}

// Whether a path or move works on world or local values.
enum class TweenSpace : int {
    World = 0,
    Local = 1,
};

// Which of the tween engine's own messages are written.
enum class TweenLogLevel : int {
    Verbose = 0,     // information, warnings and errors
    Default = 1,     // warnings and errors
    ErrorsOnly = 2,  // errors only
};

}  // namespace hall::engine
