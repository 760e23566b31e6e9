/*
 * Builds and decodes single frames as byte vectors, using a temporary ByteBuffer for the
 * PacketCodec to work in. Both directions copy the result out, since that buffer ends with the
 * call.
 */
#include "halldev/FrameIO.h"

#include <stdexcept>

#include "wire/ByteBuffer.h"
#include "wire/PacketCodec.h"

namespace hall::dev {

std::vector<uint8_t> BuildFrame(uint32_t command, std::span<const uint8_t> payload, bool badCheck) {
    const size_t total = PacketCodec::HEADER_LENGTH + payload.size();
    // Checked first, so that too large a payload gives length_error and not the codec's own
    // out_of_range.
    if (total > static_cast<size_t>(ByteBuffer::MAX_LENGTH)) throw std::length_error("frame too large");
    ByteBuffer buffer;
    PacketCodec::BuildFrame(buffer, command, payload);
    // Byte 2 is the check byte. Adding 1 always makes it differ, as 255 wraps to 0.
    if (badCheck) buffer.Put(2, static_cast<uint8_t>(buffer.Get(2) + 1));
    auto bytes = buffer.ValidBytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(total));
}

std::vector<uint8_t> BuildFrame(uint32_t command, const std::string& text, bool badCheck) {
    return BuildFrame(command,
                      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                      badCheck);
}

std::optional<Frame> DecodeFrame(std::span<const uint8_t> encoded) {
    if (encoded.size() < static_cast<size_t>(PacketCodec::HEADER_LENGTH)) return std::nullopt;
    ByteBuffer buffer(encoded);
    // A wrong check byte ends here with no frame.
    if (!PacketCodec::DecodeFrame(buffer, static_cast<int32_t>(encoded.size()))) return std::nullopt;
    Frame frame;
    frame.command = PacketCodec::CommandId(buffer);
    auto bytes = buffer.ValidBytes();
    frame.payload.assign(bytes.begin() + PacketCodec::HEADER_LENGTH,
                         bytes.begin() + static_cast<std::ptrdiff_t>(encoded.size()));
    return frame;
}

}  // namespace hall::dev
