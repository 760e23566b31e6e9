// Bytes from a game server: cut into frames as a socket read would, each frame decoded and
// its command id read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "wire/ByteBuffer.h"
#include "wire/FrameCutter.h"
#include "wire/PacketCodec.h"

using namespace hall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteBuffer stream;
    ByteBuffer frameBuffer;
    size_t offset = 0;
    // The reads arrive in pieces: the first byte of each piece says how long it is.
    while (offset < size) {
        size_t piece = 1 + data[offset++] % 64;
        if (piece > size - offset) piece = size - offset;
        if (piece > static_cast<size_t>(stream.Remaining())) return 0;  // the socket stops reading
        stream.PushByteArray(std::span<const uint8_t>(data + offset, piece));
        offset += piece;
        if (stream.Length() < 3) continue;
        auto result = FrameCutter::Cut(stream, [&](std::span<const uint8_t> frame) {
            if (frame.size() < static_cast<size_t>(PacketCodec::HEADER_LENGTH)) return;
            frameBuffer.Initialize();
            frameBuffer.PushByteArray(frame);
            int32_t frameSize = frameBuffer.Length();
            if (PacketCodec::DecodeFrame(frameBuffer, frameSize)) PacketCodec::CommandId(frameBuffer);
        });
        if (result == FrameCutter::Result::FrameTooLong) return 0;
    }
    return 0;
}
