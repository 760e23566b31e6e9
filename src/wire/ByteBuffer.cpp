/*
 * Keeps a fixed block of bytes with two counters: the length marks the end of the valid bytes, the
 * position is the cursor shared by reads and writes. Pushing appends at the length and ignores the
 * cursor, while putting and popping work at the cursor and advance it. To read back what was just
 * put, the position must first be moved back.
 */
#include "wire/ByteBuffer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace hall {

ByteBuffer::ByteBuffer() : TEMP_BYTE_ARRAY(MAX_LENGTH, 0) {}

ByteBuffer::ByteBuffer(std::span<const uint8_t> bytes) : ByteBuffer() {
    PushByteArray(bytes);
}

void ByteBuffer::CheckIndex(int32_t index) {
    if (index < 0 || index >= MAX_LENGTH)
        throw std::out_of_range("ByteBuffer index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(MAX_LENGTH - 1));
}

void ByteBuffer::Initialize() {
    CURRENT_LENGTH = 0;
    CURRENT_POSITION = 0;
}

void ByteBuffer::PushByteArray(std::span<const uint8_t> bytes) {
    // Checked before the copy, so a push that does not fit changes nothing.
    if (bytes.size() > static_cast<size_t>(Remaining()))
        throw std::out_of_range("ByteBuffer cannot take " + std::to_string(bytes.size()) + " more bytes, " +
                                std::to_string(Remaining()) + " free");
    std::copy(bytes.begin(), bytes.end(), TEMP_BYTE_ARRAY.begin() + CURRENT_LENGTH);
    CURRENT_LENGTH += static_cast<int32_t>(bytes.size());
}

void ByteBuffer::PutByte(uint8_t b) {
    CheckIndex(CURRENT_POSITION);
    TEMP_BYTE_ARRAY[CURRENT_POSITION] = b;
    ++CURRENT_POSITION;
    // Grows by one even when the position had been moved past the end.
    if (CURRENT_POSITION > CURRENT_LENGTH) ++CURRENT_LENGTH;
}

void ByteBuffer::PutByteArray(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes)
        PutByte(b);
}

uint8_t ByteBuffer::PopByte() {
    CheckIndex(CURRENT_POSITION);
    return TEMP_BYTE_ARRAY[CURRENT_POSITION++];
}

std::vector<uint8_t> ByteBuffer::PopByteArray(int32_t count) {
    if (count < 0) throw std::out_of_range("ByteBuffer cannot pop a negative count");
    // Added in 64 bits, since SetPosition takes any value and a 32-bit sum could overflow. With
    // length 10 and position 8, a count of 2 is served, while 3 returns empty and leaves the
    // position at 8.
    if (static_cast<int64_t>(CURRENT_POSITION) + count > CURRENT_LENGTH || count == 0) return {};
    // Catches a negative position, which the comparison with the length lets through.
    CheckIndex(CURRENT_POSITION);
    auto first = TEMP_BYTE_ARRAY.begin() + CURRENT_POSITION;
    std::vector<uint8_t> bytes(first, first + count);
    CURRENT_POSITION += count;
    return bytes;
}

std::vector<uint8_t> ByteBuffer::PopByteArray() {
    if (CURRENT_POSITION >= CURRENT_LENGTH) {
        // A cursor set beyond the valid bytes is pulled back to their end, which the counted form
        // does not do.
        CURRENT_POSITION = CURRENT_LENGTH;
        return {};
    }
    return PopByteArray(CURRENT_LENGTH - CURRENT_POSITION);
}

uint8_t ByteBuffer::Get(int32_t index) const {
    CheckIndex(index);
    return TEMP_BYTE_ARRAY[index];
}

// Overwrites in place: neither length nor position moves, so a byte put beyond the length does not
// become valid.
void ByteBuffer::Put(int32_t index, uint8_t b) {
    CheckIndex(index);
    TEMP_BYTE_ARRAY[index] = b;
}

std::vector<uint8_t> ByteBuffer::ToByteArray() {
    RETURN_ARRAY.assign(TEMP_BYTE_ARRAY.begin(), TEMP_BYTE_ARRAY.begin() + CURRENT_LENGTH);
    return RETURN_ARRAY;
}

// A view into the storage, not a copy: later writes to the buffer show through it.
std::span<const uint8_t> ByteBuffer::ValidBytes() const {
    return std::span<const uint8_t>(TEMP_BYTE_ARRAY.data(), static_cast<size_t>(CURRENT_LENGTH));
}

}  // namespace hall
