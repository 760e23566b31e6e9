#include "wire/PacketCodec.h"

#include <stdexcept>
#include <string>

#include "wire/NetDefine.h"

namespace hall {

namespace {

void CheckFits(int64_t frameSize) {
    if (frameSize > ByteBuffer::MAX_LENGTH)
        throw std::out_of_range("frame of " + std::to_string(frameSize) + " bytes does not fit a " +
                                std::to_string(ByteBuffer::MAX_LENGTH) + "-byte buffer");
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
    const NetDefine::Table& map = NetDefine::netskp_encodeMap;
    uint8_t* bytes = buffer.Data();
    uint8_t sum = 0;
    for (int32_t i = 3; i < frameSize; ++i) {
        uint8_t b = bytes[i];
        bytes[i] = map[b];
        sum = static_cast<uint8_t>(sum + b);
    }
    // Stamped through the cursor over the existing byte, so the length stays.
    buffer.SetPosition(2);
    buffer.PutByte(sum);
    return true;
}

bool PacketCodec::DecodeFrame(ByteBuffer& buffer, int32_t frameSize) {
    if (frameSize < HEADER_LENGTH) return false;
    CheckFits(frameSize);
    const NetDefine::Table& map = NetDefine::netskp_decodeMap;
    uint8_t* bytes = buffer.Data();
    uint8_t sum = 0;
    for (int32_t i = 3; i < frameSize; ++i) {
        uint8_t b = map[bytes[i]];
        bytes[i] = b;
        sum = static_cast<uint8_t>(sum + b);
    }
    return bytes[2] == sum;
}

uint32_t PacketCodec::CommandId(const ByteBuffer& buffer) {
    return (static_cast<uint32_t>(buffer.Get(3)) << 16) | (static_cast<uint32_t>(buffer.Get(4)) << 8) |
           buffer.Get(5);
}

}  // namespace hall
