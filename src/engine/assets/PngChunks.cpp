/*
 * Checks the structure of a PNG by stepping from chunk header to chunk header, without decoding
 * data or comparing CRCs. Each length is tested against the bytes left before the position moves
 * on, so reads stay inside the span.
 */
#include "engine/assets/PngChunks.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace hall::engine {

namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kChunkOverhead = 12;  // length, type and CRC

// PNG stores integers with the highest byte first: 00 00 01 02 gives 258.
uint32_t BigEndian32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

}  // namespace

bool CheckPngChunks(std::span<const uint8_t> file, std::string& error) {
    if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
        error = "no PNG signature";
        return false;
    }
    size_t at = kSignature.size();
    bool first = true;
    bool haveData = false;
    while (at < file.size()) {
        if (file.size() - at < kChunkOverhead) {
            error = "a chunk header is cut off at byte " + std::to_string(at);
            return false;
        }
        const uint32_t length = BigEndian32(file.data() + at);
        const std::string_view type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        // Compares with what is left instead of adding to `at`; the check above ensures the
        // subtraction cannot wrap.
        if (length > file.size() - at - kChunkOverhead) {
            error = "the " + std::string(type) + " chunk at byte " + std::to_string(at) + " claims " +
                    std::to_string(length) + " bytes, more than the file holds";
            return false;
        }
        if (first && type != "IHDR") {
            error = "the first chunk is " + std::string(type) + ", not IHDR";
            return false;
        }
        first = false;
        if (type == "IDAT" && !haveData) {
            // The decoder copies into a buffer it allocates for the first data it sees.
            if (length == 0) {
                error = "an empty IDAT chunk comes before the image data";
                return false;
            }
            haveData = true;
        }
        // The length covers the data alone. A 13-byte IHDR at byte 8 puts the next chunk at 8 + 12
        // + 13 = 33.
        at += kChunkOverhead + length;
        if (type == "IEND") break;
    }
    // Still set only if the file ends right after the signature.
    if (first) {
        error = "no IHDR chunk";
        return false;
    }
    if (!haveData) {
        error = "no image data (IDAT)";
        return false;
    }
    return true;
}

}  // namespace hall::engine
