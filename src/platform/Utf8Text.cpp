#include "platform/Utf8Text.h"

namespace hall {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at bytes[at], or 0 with `consumed` set to the
// maximal ill-formed subpart to replace.
size_t WellFormedLength(std::span<const uint8_t> bytes, size_t at, size_t& consumed) {
    uint8_t lead = bytes[at];
    size_t need = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        consumed = 1;
        return 0;
    }
    size_t i = 1;
    for (; i <= need; ++i) {
        if (at + i >= bytes.size()) break;
        uint8_t b = bytes[at + i];
        bool ok = (i == 1) ? (b >= low && b <= high) : IsContinuation(b);
        if (!ok) break;
    }
    if (i > need) return need + 1;
    consumed = i;
    return 0;
}

}  // namespace

std::string DecodeUtf8(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        size_t consumed = 0;
        size_t length = WellFormedLength(bytes, at, consumed);
        if (length > 0) {
            text.append(reinterpret_cast<const char*>(bytes.data() + at), length);
            at += length;
        } else {
            text += kReplacement;
            at += consumed;
        }
    }
    return text;
}

}  // namespace hall
