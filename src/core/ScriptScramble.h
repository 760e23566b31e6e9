#pragma once

#include <array>
#include <string>

#include "core/ContentConfig.h"

namespace hall {

// The byte transform of script files. On disk each plain byte has the bit pair of its
// offset's parity exchanged, then is XORed with the key byte of its offset; restoring does
// the two steps the other way round.
class ScriptScramble {
  public:
    using XorList = std::array<int, 5>;
    using Exchanges = std::array<int, 4>;

    static std::string Scramble(std::string bytes, const XorList& xorlist = content::kXorList,
                                const Exchanges& exchanges = content::kExchanges);
    static std::string Restore(std::string bytes, const XorList& xorlist = content::kXorList,
                               const Exchanges& exchanges = content::kExchanges);
    // Exchanges two bits (positions 1..8 from the most significant bit).
    static unsigned char ExchangeBits(unsigned char byte, int first, int second);
};

}  // namespace hall
