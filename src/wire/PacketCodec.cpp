#include "wire/PacketCodec.h"

#include <cstring>
#include <stdexcept>
#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "wire/NetDefine.h"

namespace hall {

namespace {

void CheckFits(int64_t frameSize) {
    if (frameSize > ByteBuffer::MAX_LENGTH)
        throw std::out_of_range("frame of " + std::to_string(frameSize) + " bytes does not fit a " +
                                std::to_string(ByteBuffer::MAX_LENGTH) + "-byte buffer");
}

// The sum of a word's eight bytes: pairs added in 16-bit lanes, which the multiply then gathers
// in the top lane (no lane can carry into the next).
inline uint32_t ByteSum(uint64_t w) {
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFULL;
    uint64_t pairs = (w & kLowBytes) + ((w >> 8) & kLowBytes);
    return static_cast<uint32_t>((pairs * 0x0001000100010001ULL) >> 48);
}

inline uint64_t Lookup(const NetDefine::Table& map, uint64_t w) {
    return static_cast<uint64_t>(map[w & 0xFF]) | static_cast<uint64_t>(map[(w >> 8) & 0xFF]) << 8 |
           static_cast<uint64_t>(map[(w >> 16) & 0xFF]) << 16 |
           static_cast<uint64_t>(map[(w >> 24) & 0xFF]) << 24 |
           static_cast<uint64_t>(map[(w >> 32) & 0xFF]) << 32 |
           static_cast<uint64_t>(map[(w >> 40) & 0xFF]) << 40 |
           static_cast<uint64_t>(map[(w >> 48) & 0xFF]) << 48 | static_cast<uint64_t>(map[w >> 56]) << 56;
}

#if defined(__x86_64__)
#define HALL_WIRE_WIDE 1
// 64 bytes a step where the processor has byte permutes: the table is four registers, two
// permutes pick from either half and the top bit of each byte chooses between them. Returns the
// plain bytes' sum of the whole steps; `done` is how many bytes they covered.
template <bool kSumAfter>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) uint32_t SubstituteWide(uint8_t* bytes, size_t count,
                                                                               const NetDefine::Table& map,
                                                                               size_t& done) {
    const __m512i t0 = _mm512_loadu_si512(map.data());
    const __m512i t1 = _mm512_loadu_si512(map.data() + 64);
    const __m512i t2 = _mm512_loadu_si512(map.data() + 128);
    const __m512i t3 = _mm512_loadu_si512(map.data() + 192);
    const __m512i zero = _mm512_setzero_si512();
    __m512i sums = zero;
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        __m512i plain = _mm512_loadu_si512(bytes + i);
        __m512i low = _mm512_permutex2var_epi8(t0, plain, t1);
        __m512i high = _mm512_permutex2var_epi8(t2, plain, t3);
        __m512i coded = _mm512_mask_blend_epi8(_mm512_movepi8_mask(plain), low, high);
        _mm512_storeu_si512(bytes + i, coded);
        sums = _mm512_add_epi64(sums, _mm512_sad_epu8(kSumAfter ? coded : plain, zero));
    }
    done = i;
    alignas(64) uint64_t lanes[8];
    _mm512_store_si512(lanes, sums);
    uint64_t total = 0;
    for (uint64_t lane : lanes)
        total += lane;
    return static_cast<uint32_t>(total);
}

bool HasWide() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
}
#endif

// Substitutes `count` bytes in place through `map` and returns the sum modulo 256 of their
// plain form: the bytes before substitution when encoding, after it when decoding. Whole
// registers or words at a time, so no loop runs byte by byte but over the last few bytes.
template <bool kSumAfter>
uint8_t Substitute(uint8_t* bytes, size_t count, const NetDefine::Table& map) {
    uint32_t sum = 0;
    size_t i = 0;
#ifdef HALL_WIRE_WIDE
    if (count >= 64 && HasWide()) sum = SubstituteWide<kSumAfter>(bytes, count, map, i);
#endif
    for (; i + 16 <= count; i += 16) {
        uint64_t a, b;
        std::memcpy(&a, bytes + i, 8);
        std::memcpy(&b, bytes + i + 8, 8);
        uint64_t x = Lookup(map, a), y = Lookup(map, b);
        std::memcpy(bytes + i, &x, 8);
        std::memcpy(bytes + i + 8, &y, 8);
        sum += kSumAfter ? ByteSum(x) + ByteSum(y) : ByteSum(a) + ByteSum(b);
    }
    for (; i < count; ++i) {
        uint8_t plain = bytes[i], coded = map[plain];
        bytes[i] = coded;
        sum += kSumAfter ? coded : plain;
    }
    return static_cast<uint8_t>(sum);
}

}  // namespace

bool PacketCodec::BuildFrame(ByteBuffer& buffer, uint32_t command, std::span<const uint8_t> payload) {
    const size_t frameSize = HEADER_LENGTH + payload.size();
    CheckFits(static_cast<int64_t>(frameSize));
    const size_t bodyLength = frameSize - 2;
    buffer.Initialize();
    buffer.PutByte(static_cast<uint8_t>((bodyLength >> 8) & 0xFF));
    buffer.PutByte(static_cast<uint8_t>(bodyLength & 0xFF));
    buffer.PutByte(0);  // the check byte, stamped by the encoding
    buffer.PutByte(static_cast<uint8_t>((command >> 16) & 0xFF));
    buffer.PutByte(static_cast<uint8_t>((command >> 8) & 0xFF));
    buffer.PutByte(static_cast<uint8_t>(command & 0xFF));
    buffer.PutByteArray(payload);
    return EncodeFrame(buffer, static_cast<int32_t>(frameSize));
}

bool PacketCodec::EncodeFrame(ByteBuffer& buffer, int32_t frameSize) {
    if (frameSize > MAX_ENCODE_SIZE) return false;
    CheckFits(frameSize);
    uint8_t sum = 0;
    if (frameSize > 3)
        sum = Substitute<false>(buffer.Data() + 3, static_cast<size_t>(frameSize - 3),
                                NetDefine::netskp_encodeMap);
    // Stamped through the cursor over the existing byte, so the length stays.
    buffer.SetPosition(2);
    buffer.PutByte(sum);
    return true;
}

bool PacketCodec::DecodeFrame(ByteBuffer& buffer, int32_t frameSize) {
    if (frameSize < HEADER_LENGTH) return false;
    CheckFits(frameSize);
    uint8_t* bytes = buffer.Data();
    const uint8_t sum =
        Substitute<true>(bytes + 3, static_cast<size_t>(frameSize - 3), NetDefine::netskp_decodeMap);
    return bytes[2] == sum;
}

uint32_t PacketCodec::CommandId(const ByteBuffer& buffer) {
    return (static_cast<uint32_t>(buffer.Get(3)) << 16) | (static_cast<uint32_t>(buffer.Get(4)) << 8) |
           buffer.Get(5);
}

}  // namespace hall
