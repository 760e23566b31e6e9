#pragma once
// sproto's zero-packing of 8-byte words, into caller-provided memory. No Lua here.

#include <cstddef>

namespace hall::luamods {

// The most bytes SprotoPack may write for size input bytes.
inline size_t SprotoPackBound(size_t size) {
    return (size + 7) / 8 * 9 + 2;
}
size_t SprotoPack(const char* src, size_t size, char* out);
// Size of the unpacked data, or -1 when the stream is malformed; out may be null to measure.
long SprotoUnpack(const char* src, size_t size, char* out);

}  // namespace hall::luamods
