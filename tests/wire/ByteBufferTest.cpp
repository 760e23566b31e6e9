/*
 * Pins down how a ByteBuffer keeps its position, its count of valid bytes and its fixed storage of
 * MAX_LENGTH bytes apart. PutByte and PopByte work at the position and advance it, Get and Put
 * take an absolute index and move nothing, and PushByteArray appends after the valid bytes.
 * Single-byte access is limited by the storage alone, while PopByteArray and ToByteArray go by the
 * length.
 */
#include "wire/ByteBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace hall {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ByteBufferTest, PutByteOverwritesInsideTheValidBytesWithoutGrowing) {
    ByteBuffer buffer;
    buffer.PutByteArray(Bytes{1, 2, 3, 4});
    buffer.SetPosition(2);
    buffer.PutByte(9);
    EXPECT_EQ(buffer.Length(), 4);
    EXPECT_EQ(buffer.Position(), 3);
    EXPECT_EQ(buffer.ToByteArray(), (Bytes{1, 2, 9, 4}));
}

TEST(ByteBufferTest, PutByteBeyondTheEndGrowsByExactlyOne) {
    ByteBuffer buffer;
    buffer.SetPosition(10);
    buffer.PutByte(7);
    // The byte lands at index 10, yet the length goes from 0 to 1: it counts one byte of growth
    // and does not follow the highest index written.
    EXPECT_EQ(buffer.Length(), 1);
    EXPECT_EQ(buffer.Position(), 11);
    EXPECT_EQ(buffer.Get(10), 7);
}

TEST(ByteBufferTest, InitializeForgetsTheLengthButKeepsTheStorage) {
    ByteBuffer buffer(Bytes{5, 6, 7});
    buffer.Initialize();
    EXPECT_EQ(buffer.Length(), 0);
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_EQ(buffer.PopByte(), 5);  // reads check only the capacity
    EXPECT_TRUE(buffer.ToByteArray().empty());
}

TEST(ByteBufferTest, PushByteArrayAppendsAfterTheValidBytesWhateverThePosition) {
    ByteBuffer buffer(Bytes{1, 2});
    buffer.SetPosition(0);
    buffer.PushByteArray(Bytes{3, 4});
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_EQ(buffer.ToByteArray(), (Bytes{1, 2, 3, 4}));
}

TEST(ByteBufferTest, PopByteArrayOfCount) {
    ByteBuffer buffer(Bytes{1, 2, 3});
    buffer.SetPosition(1);
    // Two bytes remain after position 1, so a request for three gives nothing at all and leaves
    // the position alone, rather than handing out a part.
    EXPECT_TRUE(buffer.PopByteArray(3).empty()) << "one byte more than remains";
    EXPECT_EQ(buffer.Position(), 1);
    EXPECT_EQ(buffer.PopByteArray(2), (Bytes{2, 3}));
    EXPECT_EQ(buffer.Position(), 3);
    EXPECT_TRUE(buffer.PopByteArray(0).empty());
    // A negative count is an error, unlike zero or too large a count, which give an empty result.
    EXPECT_THROW(buffer.PopByteArray(-1), std::out_of_range);
}

TEST(ByteBufferTest, PopByteArrayOfTheRest) {
    ByteBuffer buffer(Bytes{1, 2, 3});
    buffer.SetPosition(1);
    EXPECT_EQ(buffer.PopByteArray(), (Bytes{2, 3}));
    EXPECT_EQ(buffer.Position(), 3);
    EXPECT_TRUE(buffer.PopByteArray().empty());
    buffer.SetPosition(7);
    EXPECT_TRUE(buffer.PopByteArray().empty());
    EXPECT_EQ(buffer.Position(), 3) << "moved back to the length";
}

TEST(ByteBufferTest, CapacityIsExactlyMaxLength) {
    ByteBuffer buffer;
    // Filling up to one byte short and then adding one shows that the last place can be used; the
    // next append has to throw.
    buffer.PushByteArray(Bytes(ByteBuffer::MAX_LENGTH - 1, 0xAB));
    buffer.PushByteArray(Bytes{0xCD});
    EXPECT_EQ(buffer.Length(), ByteBuffer::MAX_LENGTH);
    EXPECT_THROW(buffer.PushByteArray(Bytes{1}), std::out_of_range);
    EXPECT_EQ(buffer.Length(), ByteBuffer::MAX_LENGTH) << "a failed append changes nothing";
    EXPECT_EQ(buffer.Get(ByteBuffer::MAX_LENGTH - 1), 0xCD);

    ByteBuffer big;
    EXPECT_THROW(big.PushByteArray(Bytes(ByteBuffer::MAX_LENGTH + 1, 0)), std::out_of_range);
    EXPECT_EQ(big.Length(), 0);
}

TEST(ByteBufferTest, EveryAccessPastTheCapacityThrows) {
    ByteBuffer buffer;
    EXPECT_THROW(buffer.Get(ByteBuffer::MAX_LENGTH), std::out_of_range);
    EXPECT_THROW(buffer.Get(-1), std::out_of_range);
    EXPECT_THROW(buffer.Put(ByteBuffer::MAX_LENGTH, 1), std::out_of_range);
    // Setting the position to the capacity is allowed; only the read or write there throws.
    buffer.SetPosition(ByteBuffer::MAX_LENGTH);
    EXPECT_THROW(buffer.PutByte(1), std::out_of_range);
    EXPECT_THROW(buffer.PopByte(), std::out_of_range);
    EXPECT_EQ(buffer.Length(), 0);
}

TEST(ByteBufferTest, PutAndGetAreAbsoluteAndLeaveLengthAndPosition) {
    ByteBuffer buffer(Bytes{1, 2});
    buffer.Put(100, 42);
    EXPECT_EQ(buffer.Get(100), 42);
    EXPECT_EQ(buffer.Length(), 2);
    EXPECT_EQ(buffer.Position(), 0);
}

TEST(ByteBufferTest, PutByteArrayFailsPartWayAtTheCapacity) {
    ByteBuffer buffer;
    buffer.SetPosition(ByteBuffer::MAX_LENGTH - 1);
    // The bytes are written one at a time: the 1 takes the last place, then the 2 throws, and the
    // 1 stays. PushByteArray differs, since its failed append changes nothing.
    EXPECT_THROW(buffer.PutByteArray(Bytes{1, 2}), std::out_of_range);
    EXPECT_EQ(buffer.Get(ByteBuffer::MAX_LENGTH - 1), 1);
}

}  // namespace
}  // namespace hall
