#pragma once

#include <cstdint>
#include <span>

#include "wire/ByteBuffer.h"

namespace hall {

// Frame layout: 2-byte big-endian length (bytes after the field), 1 check byte, 3-byte command
// id, payload. Bytes from offset 3 on travel substituted through NetDefine's tables; the check
// byte is the sum modulo 256 of those bytes in plain form.
class PacketCodec {
  public:
    static constexpr int32_t HEADER_LENGTH = 6;
    static constexpr int32_t MAX_ENCODE_SIZE = 0xFFFD;

    // Writes the header (24-bit command id) and the payload into `buffer` from its start and
    // encodes them: the frame to send is then the buffer's valid bytes. A frame larger than the
    // buffer throws std::out_of_range before anything is written; false as EncodeFrame.
    static bool BuildFrame(ByteBuffer& buffer, uint32_t command, std::span<const uint8_t> payload);

    // Substitutes bytes 3..frameSize-1 in place and stamps the check byte at offset 2 (the
    // position is left after it).
    // False, with the buffer untouched, when frameSize > MAX_ENCODE_SIZE. A frame larger than
    // the buffer throws std::out_of_range before anything changes.
    static bool EncodeFrame(ByteBuffer& buffer, int32_t frameSize);
    // Restores bytes 3..frameSize-1 in place; true when the check byte matches. False without
    // touching the buffer when frameSize < HEADER_LENGTH.
    static bool DecodeFrame(ByteBuffer& buffer, int32_t frameSize);

    // The command id of a plain frame header.
    static uint32_t CommandId(const ByteBuffer& buffer);
};

}  // namespace hall
