/*
 * Walks the length-prefixed frames with a local offset, passes each whole one to the sink as a
 * view into the buffer itself, then moves what is left to the front.
 */
#include "wire/FrameCutter.h"

#include <vector>

namespace hall {

FrameCutter::Result FrameCutter::Cut(ByteBuffer& buffer, const FrameSink& sink) {
    const uint8_t* bytes = buffer.Data();
    const int32_t buffered = buffer.Length();
    int32_t offset = 0;
    Result result = Result::NeedMore;
    while (buffered - offset >= LENGTH_FIELD_SIZE) {
        // Big-endian: bytes 01 02 give 258, so that frame takes 260 bytes with its length field.
        int32_t length = (static_cast<int32_t>(bytes[offset]) << 8) | bytes[offset + 1];
        if (length + LENGTH_FIELD_SIZE > ByteBuffer::MAX_LENGTH) {
            result = Result::FrameTooLong;
            break;
        }
        if (buffered - offset - LENGTH_FIELD_SIZE < length) break;
        sink(std::span<const uint8_t>(bytes + offset, static_cast<size_t>(length + LENGTH_FIELD_SIZE)));
        offset += length + LENGTH_FIELD_SIZE;
    }
    if (offset > 0) {
        // One move of the remainder per read rather than one per frame.
        std::vector<uint8_t> remainder(bytes + offset, bytes + buffered);
        buffer.Initialize();
        buffer.PushByteArray(remainder);
    }
    return result;
}

}  // namespace hall
