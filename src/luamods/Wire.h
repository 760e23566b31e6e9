/*
 * Encodes and decodes protobuf scalars on raw byte buffers: varints, little-endian fixed words,
 * ZigZag mappings and floating-point bit patterns. The readers take the cursor by reference
 * together with an end pointer and answer false on bad input, so calls can be chained over one
 * buffer. The writers check no bounds, so the caller provides the room first. Nothing here
 * allocates or keeps state.
 */
#pragma once
// Little helpers for the protobuf wire format shared by pb and protobuf.c; no Lua here.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hall::luamods::wire {

enum WireType : int { kVarint = 0, k64Bit = 1, kBytes = 2, kGStart = 3, kGEnd = 4, k32Bit = 5 };

inline const char* WireName(int w) {
    static const char* const names[] = {"varint", "64bit", "bytes", "gstart", "gend", "32bit"};
    return (w >= 0 && w < 6) ? names[w] : "unknown";
}

// Writes seven bits per byte, lowest group first, with the top bit set on all bytes but the last:
// 300 becomes AC 02. out needs room for up to 10 bytes; VarintSize gives the exact count
// beforehand.
inline size_t PutVarint(char* out, uint64_t v) {
    size_t n = 0;
    while (v >= 0x80) {
        out[n++] = static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out[n++] = static_cast<char>(v);
    return n;
}

inline size_t VarintSize(uint64_t v) {
    size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Reads at most 10 bytes; false on truncation or an over-long encoding.
inline bool GetVarint(const char*& p, const char* end, uint64_t& v) {
    uint64_t r = 0;
    // Shifts run 0, 7 and so on up to 63, which gives the ten-byte limit. v is written only on
    // success, but p has moved past the bytes read even when the result is false.
    for (int shift = 0; shift < 70 && p < end; shift += 7) {
        uint8_t b = static_cast<uint8_t>(*p++);
        r |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) {
            v = r;
            return true;
        }
    }
    return false;
}

inline bool GetFixed32(const char*& p, const char* end, uint32_t& v) {
    if (end - p < 4) return false;
    uint8_t b[4];
    std::memcpy(b, p, 4);
    v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    p += 4;
    return true;
}

inline bool GetFixed64(const char*& p, const char* end, uint64_t& v) {
    uint32_t lo = 0, hi = 0;
    // Checking all eight bytes first leaves p in place on failure and means that neither half
    // below can fail.
    if (end - p < 8) return false;
    GetFixed32(p, end, lo);
    GetFixed32(p, end, hi);
    v = lo | (static_cast<uint64_t>(hi) << 32);
    return true;
}

inline void PutFixed32(char* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void PutFixed64(char* out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Maps small magnitudes of either sign to small numbers, which stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3. For a negative v, v >> 63 is all ones and flips every bit of the shifted
// value.
inline uint64_t ZigZag64(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
inline int64_t UnZigZag64(uint64_t v) {
    // The right-hand term is the low bit negated: 0 stays 0 and 1 becomes all ones. For v = 3 that
    // is 1 ^ ~0, which is -2.
    return static_cast<int64_t>((v >> 1) ^ (~(v & 1) + 1));
}
inline uint32_t ZigZag32(int32_t v) {
    return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
}
inline int32_t UnZigZag32(uint32_t v) {
    return static_cast<int32_t>((v >> 1) ^ (~(v & 1) + 1));
}

inline uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
inline float BitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline uint64_t DoubleBits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    return u;
}
inline double BitsDouble(uint64_t u) {
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// Skips one value of wire type w; false when the data is malformed.
inline bool SkipValue(const char*& p, const char* end, int w) {
    uint64_t v;
    switch (w) {
        case kVarint:
            return GetVarint(p, end, v);
        case k64Bit:
            if (end - p < 8) return false;
            p += 8;
            return true;
        case k32Bit:
            if (end - p < 4) return false;
            p += 4;
            return true;
        case kBytes:
            // The length is compared with the bytes left before p moves, so an oversized one is
            // refused instead of carrying p past end.
            if (!GetVarint(p, end, v) || v > static_cast<uint64_t>(end - p)) return false;
            p += v;
            return true;
        default:
            // Group markers are not skipped: they end here with the unknown types and count as
            // malformed.
            return false;
    }
}

}  // namespace hall::luamods::wire
