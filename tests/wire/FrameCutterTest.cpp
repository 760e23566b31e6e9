/*
 * Feeds byte streams to FrameCutter::Cut and checks which frames reach the sink, what stays in the
 * buffer and which result comes back. A frame begins with a two-byte length, high byte first, that
 * does not count itself, so the frame spans that length plus 2. Complete frames leave the buffer
 * as they are cut, and an unfinished tail waits there until more bytes are pushed and Cut is
 * called again.
 */
#include "wire/FrameCutter.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/LoopbackPeer.h"

namespace hall {
namespace {

using Bytes = std::vector<uint8_t>;

struct Cut {
    FrameCutter::Result result;
    std::vector<Bytes> frames;
    Bytes rest;
};

Cut CutAll(const Bytes& stream) {
    ByteBuffer buffer(stream);
    Cut cut;
    // The sink gets a span, which owns nothing, so each frame is copied before the buffer is used
    // again.
    cut.result = FrameCutter::Cut(
        buffer, [&](std::span<const uint8_t> f) { cut.frames.emplace_back(f.begin(), f.end()); });
    cut.rest = buffer.ToByteArray();
    return cut;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(FrameCutterTest, CutsEveryCompleteFrameInOrderAndKeepsThePartialRest) {
    Bytes a = test::EncodeWireFrame(1, Bytes{1, 2, 3});
    Bytes b = test::EncodeWireFrame(2, {});
    Bytes c = test::EncodeWireFrame(3, Bytes(40, 9));
    // Frame `c` is 46 bytes long, 6 of header and 40 of payload, so its first 10 bytes already
    // hold the length but not the whole frame.
    Bytes partial(c.begin(), c.begin() + 10);

    Cut cut = CutAll(Join({a, b, partial}));
    EXPECT_EQ(cut.result, FrameCutter::Result::NeedMore);
    ASSERT_EQ(cut.frames.size(), 2u);
    EXPECT_EQ(cut.frames[0], a);
    EXPECT_EQ(cut.frames[1], b);
    EXPECT_EQ(cut.rest, partial);
}

TEST(FrameCutterTest, AFrameSplitAnywhereIsCutOnceWhole) {
    Bytes frame = test::EncodeWireFrame(0x0A0B0C, Bytes(100, 7));
    // The frame has 106 bytes, so the splits run from 1 to 105. Split 1 falls inside the length
    // field itself, where the frame's size cannot be known yet.
    for (size_t split = 1; split < frame.size(); ++split) {
        ByteBuffer buffer(Bytes(frame.begin(), frame.begin() + split));
        std::vector<Bytes> frames;
        auto sink = [&](std::span<const uint8_t> f) { frames.emplace_back(f.begin(), f.end()); };
        FrameCutter::Cut(buffer, sink);
        ASSERT_TRUE(frames.empty()) << "split " << split;
        buffer.PushByteArray(Bytes(frame.begin() + split, frame.end()));
        FrameCutter::Cut(buffer, sink);
        ASSERT_EQ(frames.size(), 1u) << "split " << split;
        EXPECT_EQ(frames[0], frame);
        EXPECT_EQ(buffer.Length(), 0);
    }
}

TEST(FrameCutterTest, ShortLengthFieldsGiveShortFrames) {
    // Length 0 gives a 2-byte frame, length 1 a 3-byte one; the analyse step skips both.
    Bytes next = test::EncodeWireFrame(5, {});
    Cut cut = CutAll(Join({Bytes{0x00, 0x00}, Bytes{0x00, 0x01, 0xAA}, next}));
    ASSERT_EQ(cut.frames.size(), 3u);
    EXPECT_EQ(cut.frames[0], (Bytes{0x00, 0x00}));
    EXPECT_EQ(cut.frames[1], (Bytes{0x00, 0x01, 0xAA}));
    EXPECT_EQ(cut.frames[2], next);
    EXPECT_TRUE(cut.rest.empty());
}

TEST(FrameCutterTest, ALengthTheBufferCanNeverHoldIsReportedAfterTheFramesAheadOfIt) {
    for (Bytes tooLong : {Bytes{0xFF, 0xFF}, Bytes{0x3F, 0xFF, 0x00}}) {  // 65535 and 16383 (+2 > 16384)
        Bytes good = test::EncodeWireFrame(1, Bytes{4});
        // Neither stream holds as many bytes as its last length asks for, so the result comes from
        // the length field alone and not from waiting for data.
        Cut cut = CutAll(Join({good, tooLong}));
        EXPECT_EQ(cut.result, FrameCutter::Result::FrameTooLong);
        ASSERT_EQ(cut.frames.size(), 1u);
        EXPECT_EQ(cut.frames[0], good);
    }
    Bytes fits = {0x3F, 0xFE};  // 16382 + 2 = 16384 still fits
    EXPECT_EQ(CutAll(fits).result, FrameCutter::Result::NeedMore);
}

TEST(FrameCutterTest, AFullBufferOfOneLargestFrameIsCut) {
    // The payload is 16384 - 6 = 16378 bytes, which gives a length field of 16382, the largest
    // that fits.
    Bytes frame = test::EncodeWireFrame(1, Bytes(ByteBuffer::MAX_LENGTH - 6, 1));
    Cut cut = CutAll(frame);
    ASSERT_EQ(cut.frames.size(), 1u);
    EXPECT_EQ(cut.frames[0].size(), static_cast<size_t>(ByteBuffer::MAX_LENGTH));
}

}  // namespace
}  // namespace hall
