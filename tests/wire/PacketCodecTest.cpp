/*
 * Checks the frame codec against worked vectors and against the separate encoder
 * test::EncodeWireFrame. A frame is a two-byte length, a check byte, three command bytes and the
 * payload. Encoding works in place: it stores the sum of the plain bytes from offset 3, modulo
 * 256, as the check byte and replaces those same bytes through netskp_encodeMap. Decoding undoes
 * the replacement and fails if the check byte does not match, and CommandId is read only after
 * that.
 */
#include "wire/PacketCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "net/LoopbackPeer.h"
#include "wire/NetDefine.h"

namespace hall {
namespace {

using Bytes = std::vector<uint8_t>;
const NetDefine::Table& kEnc = NetDefine::netskp_encodeMap;

TEST(NetDefineTest, TablesAreInversePermutations) {
    // If 256 inputs give no value twice, they must give all 256 values. The loop therefore also
    // reaches each index of the decode table, and the two tables are proved inverse in both
    // directions.
    std::vector<bool> seen(256, false);
    for (int b = 0; b < 256; ++b) {
        uint8_t encoded = NetDefine::netskp_encodeMap[b];
        EXPECT_FALSE(seen[encoded]) << "value " << int(encoded) << " used twice";
        seen[encoded] = true;
        EXPECT_EQ(NetDefine::netskp_decodeMap[encoded], b);
    }
}

TEST(NetDefineTest, TableIsNoIdentity) {
    // Each byte the table maps to itself adds 1. The count must be 0, which asks more than the
    // test's name does: not a single byte may pass unchanged.
    int unchanged = 0;
    for (int b = 0; b < 256; ++b)
        unchanged += NetDefine::netskp_encodeMap[b] == b;
    EXPECT_EQ(unchanged, 0);
}

struct EncodeCase {
    // This becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    Bytes plain;    // the frame as built for sending, check byte 0
    uint8_t check;  // expected check byte
};

class EncodeVectorTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeVectorTest, StampsTheCheckByteAndSubstitutesFromOffsetThree) {
    const EncodeCase& c = GetParam();
    ByteBuffer buffer(c.plain);
    ASSERT_TRUE(PacketCodec::EncodeFrame(buffer, buffer.Length()));
    Bytes wire = buffer.ToByteArray();
    ASSERT_EQ(wire.size(), c.plain.size());
    EXPECT_EQ(wire[0], c.plain[0]) << "the length travels plain";
    EXPECT_EQ(wire[1], c.plain[1]);
    EXPECT_EQ(wire[2], c.check);
    for (size_t i = 3; i < wire.size(); ++i)
        EXPECT_EQ(wire[i], kEnc[c.plain[i]]) << "byte " << i;

    ASSERT_TRUE(PacketCodec::DecodeFrame(buffer, buffer.Length()));
    Bytes restored = buffer.ToByteArray();
    // Encoding stamped byte 2, while `plain` holds 0 there, so it is cleared to let one comparison
    // cover the other bytes.
    restored[2] = 0;
    EXPECT_EQ(restored, c.plain);
}

// The sums can be checked by hand. "sum_wraps" adds 4 * 255 + 3 = 1023, which is 3 * 256 + 255, so
// the check byte is 0xFF. "largest_command" adds 3 * 255 = 765, which is 2 * 256 + 253, so it is
// 0xFD.
INSTANTIATE_TEST_SUITE_P(Vectors, EncodeVectorTest,
                         ::testing::Values(
                             // Payload 01 02, command bytes 02 03 04: (2+3+4+1+2) mod 256.
                             EncodeCase{
                                 "worked_example", {0x00, 0x06, 0x00, 0x02, 0x03, 0x04, 0x01, 0x02}, 0x0C},
                             EncodeCase{"empty_payload", {0x00, 0x04, 0x00, 0x01, 0x00, 0x05}, 0x06},
                             EncodeCase{"command_zero", {0x00, 0x04, 0x00, 0x00, 0x00, 0x00}, 0x00},
                             EncodeCase{"sum_wraps", {0x00, 0x06, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x03}, 0xFF},
                             EncodeCase{"largest_command", {0x00, 0x04, 0x00, 0xFF, 0xFF, 0xFF}, 0xFD}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PacketCodecTest, RoundTripsRandomFramesAgainstAnIndependentEncoder) {
    // The fixed seed gives the same 200 frames on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        size_t size = random() % 2000;
        Bytes payload(size);
        for (auto& b : payload)
            b = static_cast<uint8_t>(random());
        // The command has three bytes in the frame, so only 24 bits are kept.
        uint32_t cmd = random() & 0xFFFFFF;
        Bytes expected = test::EncodeWireFrame(cmd, payload);

        // The length counts what follows it: one check byte, three command bytes and the payload.
        // A payload of 300 bytes gives 304, sent as 0x01 0x30.
        Bytes plain = {static_cast<uint8_t>((size + 4) >> 8),
                       static_cast<uint8_t>((size + 4) & 0xFF),
                       0,
                       static_cast<uint8_t>(cmd >> 16),
                       static_cast<uint8_t>(cmd >> 8),
                       static_cast<uint8_t>(cmd)};
        plain.insert(plain.end(), payload.begin(), payload.end());
        ByteBuffer buffer(plain);
        ASSERT_TRUE(PacketCodec::EncodeFrame(buffer, buffer.Length()));
        ASSERT_EQ(buffer.ToByteArray(), expected);

        ByteBuffer received(expected);
        ASSERT_TRUE(PacketCodec::DecodeFrame(received, received.Length()));
        EXPECT_EQ(PacketCodec::CommandId(received), cmd);
        EXPECT_EQ(Bytes(received.Data() + 6, received.Data() + received.Length()), payload);
    }
}

TEST(PacketCodecTest, RejectsAnyWrongCheckByte) {
    Bytes wire = test::EncodeWireFrame(0x123456, Bytes{0xFE, 0xFE, 0xFE});
    // The sum wraps at 256 and no delta is a multiple of 256, so the check byte differs each time;
    // 255 amounts to one less than the right value.
    for (int delta : {1, 2, 127, 128, 255}) {
        Bytes bad = wire;
        bad[2] = static_cast<uint8_t>(bad[2] + delta);
        ByteBuffer buffer(bad);
        EXPECT_FALSE(PacketCodec::DecodeFrame(buffer, buffer.Length())) << "delta " << delta;
    }
}

TEST(PacketCodecTest, DecodeRefusesFramesShorterThanTheHeaderUntouched) {
    Bytes wire = test::EncodeWireFrame(0x010203, {});
    // Five bytes are one short of the header. The refusal must come before any byte is replaced,
    // so the buffer still holds the encoded form.
    ByteBuffer shortFrame(Bytes(wire.begin(), wire.begin() + 5));
    EXPECT_FALSE(PacketCodec::DecodeFrame(shortFrame, 5));
    EXPECT_EQ(shortFrame.ToByteArray(), Bytes(wire.begin(), wire.begin() + 5));

    ByteBuffer headerOnly(wire);
    ASSERT_TRUE(PacketCodec::DecodeFrame(headerOnly, 6));
    EXPECT_EQ(PacketCodec::CommandId(headerOnly), 0x010203u);
}

TEST(PacketCodecTest, EncodeRefusesFramesLargerThanTheFieldAllowsAndChangesNothing) {
    ByteBuffer buffer(Bytes{0x00, 0x04, 0x00, 0x01, 0x02, 0x03});
    // The size argument alone causes the refusal, since the buffer holds only six bytes. This
    // limit is reported by returning false, whereas a size one past the buffer's storage throws in
    // the next test.
    EXPECT_FALSE(PacketCodec::EncodeFrame(buffer, PacketCodec::MAX_ENCODE_SIZE + 1));
    EXPECT_EQ(buffer.ToByteArray(), (Bytes{0x00, 0x04, 0x00, 0x01, 0x02, 0x03}));
}

TEST(PacketCodecTest, FramesLargerThanTheBufferThrowBeforeChangingAnything) {
    ByteBuffer buffer(Bytes{0x00, 0x04, 0x00, 0x01, 0x02, 0x03});
    EXPECT_THROW(PacketCodec::EncodeFrame(buffer, ByteBuffer::MAX_LENGTH + 1), std::out_of_range);
    EXPECT_THROW(PacketCodec::DecodeFrame(buffer, ByteBuffer::MAX_LENGTH + 1), std::out_of_range);
    // MAX_LENGTH - 5 payload bytes and 6 header bytes make MAX_LENGTH + 1, one byte too many.
    EXPECT_THROW(PacketCodec::BuildFrame(buffer, 1, Bytes(ByteBuffer::MAX_LENGTH - 5, 0)), std::out_of_range);
    EXPECT_EQ(buffer.ToByteArray(), (Bytes{0x00, 0x04, 0x00, 0x01, 0x02, 0x03}));
}

TEST(PacketCodecTest, EncodesTheLargestFrameTheBufferHolds) {
    Bytes payload(ByteBuffer::MAX_LENGTH - 6, 0x5A);
    Bytes expected = test::EncodeWireFrame(1, payload);
    ByteBuffer buffer;
    Bytes plain = expected;
    // The plain frame is won back from the encoded one through the decode table. It starts at
    // offset 3 because the length and the check byte are not substituted.
    for (size_t i = 3; i < plain.size(); ++i)
        plain[i] = NetDefine::netskp_decodeMap[plain[i]];
    // With the check byte cleared, EncodeFrame has to work it out itself for the result to match.
    plain[2] = 0;
    buffer.PushByteArray(plain);
    ASSERT_TRUE(PacketCodec::EncodeFrame(buffer, buffer.Length()));
    EXPECT_EQ(buffer.ToByteArray(), expected);
}

TEST(PacketCodecTest, BuildsFramesFromCommandAndPayloadAsTheIndependentEncoderDoes) {
    struct Case {
        uint32_t cmd;
        size_t size;
    };
    // Payloads of 255 and 256 bytes give lengths 0x0103 and 0x0104, which use both length bytes.
    // Commands such as 0x123456 have three different bytes, so a wrong byte order would show.
    for (Case c : {Case{0, 0}, Case{0x010000, 0}, Case{0xFFFFFF, 1}, Case{0x123456, 255}, Case{0x000102, 256},
                   Case{0xABCDEF, static_cast<size_t>(ByteBuffer::MAX_LENGTH - 6)}}) {
        Bytes payload(c.size);
        for (size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<uint8_t>(i * 7 + 1);
        // The buffer held another frame before: building starts from its beginning.
        ByteBuffer built(Bytes(40, 0xEE));
        ASSERT_TRUE(PacketCodec::BuildFrame(built, c.cmd, payload));
        EXPECT_EQ(built.ToByteArray(), test::EncodeWireFrame(c.cmd, payload)) << c.cmd << " " << c.size;
    }
}

}  // namespace
}  // namespace hall
