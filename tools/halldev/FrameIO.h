#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hall::dev {

// Frames as the servers write and read them, through the shell's own codec.
struct Frame {
    uint32_t command = 0;
    std::vector<uint8_t> payload;
    std::string Text() const { return std::string(payload.begin(), payload.end()); }
};

// An encoded frame ready to write. `badCheck` stamps a wrong check byte (fault mode).
std::vector<uint8_t> BuildFrame(uint32_t command, std::span<const uint8_t> payload, bool badCheck = false);
std::vector<uint8_t> BuildFrame(uint32_t command, const std::string& text, bool badCheck = false);
// Decodes one frame cut from the stream (2 + length bytes); nothing when the check byte is wrong.
std::optional<Frame> DecodeFrame(std::span<const uint8_t> encoded);

}  // namespace hall::dev
