/*
 * Scrambles and restores bytes in place on a copy, without changing the length. Both steps undo
 * themselves, so Restore needs only the reverse order and the same two keys.
 */
#include "core/ScriptScramble.h"

namespace hall {

unsigned char ScriptScramble::ExchangeBits(unsigned char byte, int first, int second) {
    // Positions outside 1..8, or two equal ones, leave the byte as it is.
    if (first < 1 || first > 8 || second < 1 || second > 8 || first == second) return byte;
    unsigned char a = static_cast<unsigned char>(0x80 >> (first - 1));
    unsigned char b = static_cast<unsigned char>(0x80 >> (second - 1));
    bool bitA = (byte & a) != 0;
    bool bitB = (byte & b) != 0;
    // Equal bits need no exchange; differing ones are both flipped. 0x80 with positions 1 and 8
    // becomes 0x01.
    if (bitA == bitB) return byte;
    return static_cast<unsigned char>(byte ^ a ^ b);
}

std::string ScriptScramble::Scramble(std::string bytes, const XorList& xorlist, const Exchanges& exchanges) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        b = i % 2 == 0 ? ExchangeBits(b, exchanges[0], exchanges[1])
                       : ExchangeBits(b, exchanges[2], exchanges[3]);
        // The key repeats every five bytes, and only the low eight bits of an entry count.
        b = static_cast<unsigned char>(b ^ (xorlist[i % 5] & 0xFF));
        bytes[i] = static_cast<char>(b);
    }
    return bytes;
}

std::string ScriptScramble::Restore(std::string bytes, const XorList& xorlist, const Exchanges& exchanges) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        b = static_cast<unsigned char>(b ^ (xorlist[i % 5] & 0xFF));
        b = i % 2 == 0 ? ExchangeBits(b, exchanges[0], exchanges[1])
                       : ExchangeBits(b, exchanges[2], exchanges[3]);
        bytes[i] = static_cast<char>(b);
    }
    return bytes;
}

}  // namespace hall
