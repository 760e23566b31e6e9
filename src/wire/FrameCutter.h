#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "wire/ByteBuffer.h"

namespace hall {

// Cuts the complete frames off the front of the receive stream buffer.
class FrameCutter {
  public:
    enum class Result {
        NeedMore,      // every complete frame was handed on; the rest waits for more bytes
        FrameTooLong,  // a length field announces a frame larger than the buffer can ever hold
    };

    using FrameSink = std::function<void(std::span<const uint8_t> frame)>;

    // Hands each complete frame (2 + length bytes, still encoded) to `sink` in stream order and
    // keeps the remainder at the start of the buffer. Frames ahead of a too-long one are still
    // handed on. Call only once 3 or more bytes are buffered, so a lone 2-byte frame waits for
    // the next read.
    static Result Cut(ByteBuffer& buffer, const FrameSink& sink);

    static constexpr int32_t LENGTH_FIELD_SIZE = 2;
};

}  // namespace hall
