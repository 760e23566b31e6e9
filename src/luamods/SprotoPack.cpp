/*
 * Shrinks data by dropping zero bytes from 8-byte words, and restores it. A word becomes a mask
 * byte plus its nonzero bytes, while dense words are copied raw in runs behind 0xFF and a count.
 * The packer pads the last word with zeros, so 10 bytes come back as 16.
 */
#include "luamods/SprotoPack.h"

#include <cstdint>
#include <cstring>

namespace hall::luamods {

namespace {

// The count byte stores words minus one, so 255 stands for 256.
constexpr size_t kMaxRunWords = 256;

}  // namespace

size_t SprotoPack(const char* src, size_t size, char* out) {
    size_t n = 0;
    size_t runAt = 0;     // offset of the open run's count byte
    size_t runWords = 0;  // 0 when no raw run is open
    for (size_t off = 0; off < size; off += 8) {
        uint8_t word[8] = {0};
        std::memcpy(word, src + off, size - off < 8 ? size - off : 8);
        uint8_t mask = 0;
        int nonzero = 0;
        for (int i = 0; i < 8; ++i) {
            if (word[i]) {
                mask |= static_cast<uint8_t>(1u << i);
                ++nonzero;
            }
        }
        // A run opens only on eight nonzero bytes but continues with six or more.
        if (runWords > 0 && nonzero >= 6 && runWords < kMaxRunWords) {
            std::memcpy(out + n, word, 8);
            n += 8;
            // The post-increment stores words minus one: the second word writes 1.
            out[runAt] = static_cast<char>(runWords++);
            continue;
        }
        runWords = 0;
        if (nonzero == 8) {
            out[n++] = static_cast<char>(0xFF);
            runAt = n;
            out[n++] = 0;
            std::memcpy(out + n, word, 8);
            n += 8;
            runWords = 1;
            continue;
        }
        // Bytes 5,0,7 and five zeros give mask 0x05, then 5 and 7.
        out[n++] = static_cast<char>(mask);
        for (int i = 0; i < 8; ++i) {
            if (word[i]) out[n++] = static_cast<char>(word[i]);
        }
    }
    return n;
}

long SprotoUnpack(const char* src, size_t size, char* out) {
    const auto* p = reinterpret_cast<const uint8_t*>(src);
    const uint8_t* end = p + size;
    size_t n = 0;
    while (p < end) {
        uint8_t tag = *p++;
        if (tag == 0xFF) {
            if (p >= end) return -1;
            // A count byte of 2 means 24 raw bytes.
            size_t len = (static_cast<size_t>(*p++) + 1) * 8;
            if (static_cast<size_t>(end - p) < len) return -1;
            if (out) std::memcpy(out + n, p, len);
            p += len;
            n += len;
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            char c = 0;
            if (tag & (1u << i)) {
                if (p >= end) return -1;
                c = static_cast<char>(*p++);
            }
            if (out) out[n] = c;
            ++n;
        }
    }
    return static_cast<long>(n);
}

}  // namespace hall::luamods
