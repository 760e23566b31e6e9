#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hall {

// Fixed-capacity byte store in which frames are built, the receive stream is gathered and
// received frames are taken apart. Never grows: an access past the capacity throws
// std::out_of_range and leaves the buffer as it was. One thread uses an instance at a time.
class ByteBuffer {
  public:
    static constexpr int32_t MAX_LENGTH = 16384;

    ByteBuffer();
    explicit ByteBuffer(std::span<const uint8_t> bytes);

    int32_t Length() const { return CURRENT_LENGTH; }
    int32_t Position() const { return CURRENT_POSITION; }
    // Moves the cursor only; the length stays.
    void SetPosition(int32_t position) { CURRENT_POSITION = position; }

    // Forgets the contents without clearing the storage.
    void Initialize();
    // Appends after the last valid byte, whatever the position.
    void PushByteArray(std::span<const uint8_t> bytes);
    void PutByte(uint8_t b);
    void PutByteArray(std::span<const uint8_t> bytes);
    // Reads are bounded by the capacity only, not by the length.
    uint8_t PopByte();
    // Empty (and the position stays) when fewer than count valid bytes remain.
    std::vector<uint8_t> PopByteArray(int32_t count);
    std::vector<uint8_t> PopByteArray();
    uint8_t Get(int32_t index) const;
    void Put(int32_t index, uint8_t b);
    std::vector<uint8_t> ToByteArray();

    // The free room after the valid bytes.
    int32_t Remaining() const { return MAX_LENGTH - CURRENT_LENGTH; }
    // Raw storage for the codec and the socket reads, MAX_LENGTH bytes.
    uint8_t* Data() { return TEMP_BYTE_ARRAY.data(); }
    const uint8_t* Data() const { return TEMP_BYTE_ARRAY.data(); }
    std::span<const uint8_t> ValidBytes() const;

  private:
    static void CheckIndex(int32_t index);

    std::vector<uint8_t> TEMP_BYTE_ARRAY;
    int32_t CURRENT_LENGTH = 0;
    int32_t CURRENT_POSITION = 0;
    std::vector<uint8_t> RETURN_ARRAY;
};

}  // namespace hall
