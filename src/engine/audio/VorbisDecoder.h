#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hall::engine {

struct DecodedSound {
    int channels = 0;
    int frequency = 0;
    uint64_t frames = 0;
    std::vector<int16_t> pcm;  // interleaved
};

// Decodes a whole Ogg Vorbis file held in memory; false and `error` when it does not decode.
bool DecodeVorbis(std::span<const uint8_t> bytes, DecodedSound& out, std::string& error);

}  // namespace hall::engine
