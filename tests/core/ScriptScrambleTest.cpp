#include <gtest/gtest.h>

#include "core/ScriptScramble.h"

using hall::ScriptScramble;

namespace {

// Hand-computed: key {1,2,3,4,5}; even offsets exchange bits 1 and 8 (128 and 1), odd offsets
// bits 2 and 3 (64 and 32).
TEST(ScriptScrambleTest, RestoresEachOffsetWithItsKeyAndBitPair) {
    ScriptScramble::XorList key = {1, 2, 3, 4, 5};
    ScriptScramble::Exchanges bits = {1, 8, 2, 3};
    struct Case {
        size_t offset;
        unsigned char stored;
        unsigned char plain;
    };
    std::vector<Case> cases = {
        {0, 0x81, 0x01},  // XOR 1 -> 0x80, bits 1/8 differ -> 0x01
        {1, 0x42, 0x20},  // XOR 2 -> 0x40, bits 2/3 differ -> 0x20
        {5, 0x01, 0x00},  // offset 5 uses key[0]: XOR 1 -> 0x00, nothing to exchange
    };
    for (auto& c : cases) {
        std::string stored(c.offset + 1, '\0');
        stored[c.offset] = static_cast<char>(c.stored);
        std::string plain = ScriptScramble::Restore(stored, key, bits);
        EXPECT_EQ(static_cast<unsigned char>(plain[c.offset]), c.plain) << "offset " << c.offset;
    }
}

TEST(ScriptScrambleTest, RoundTripKeepsEveryByte) {
    std::string all;
    for (int i = 0; i < 256 * 3; ++i)
        all += static_cast<char>(i & 0xFF);
    std::string stored = ScriptScramble::Scramble(all);
    EXPECT_NE(stored, all);
    EXPECT_EQ(ScriptScramble::Restore(stored), all);
    EXPECT_EQ(ScriptScramble::ExchangeBits(0x80, 1, 1), 0x80);  // same position: unchanged
}

}  // namespace
