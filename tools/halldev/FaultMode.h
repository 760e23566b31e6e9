#pragma once

#include <optional>
#include <string>

namespace hall::dev {

// How a connection of the local game server misbehaves, for tests of the shell.
struct FaultMode {
    enum class Kind {
        None,
        CloseAfter,  // close after sending `count` frames
        Garbage,     // answer every request with random bytes
        Split,       // write every frame one byte at a time, with pauses
        Burst,       // answer every request with `count` echo frames in one write (well over 16 KiB)
        BadCheck,    // stamp a wrong check byte on every frame
        Silent,      // read everything, answer nothing
        HalfOpen,    // close the sending side, keep reading
    };
    Kind kind = Kind::None;
    int count = 0;

    // "none", "close-after:N", "garbage", "split", "burst:N", "bad-check", "silent", "half-open".
    static std::optional<FaultMode> Parse(const std::string& text);
    std::string Name() const;
};

}  // namespace hall::dev
