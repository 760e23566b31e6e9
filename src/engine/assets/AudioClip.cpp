/*
 * Writes and reads the payload of an audio entry: a 22-byte header, the name of the encoding, then
 * PCM samples or the bytes of an encoded file. Numbers are little-endian and handled byte by byte,
 * so the host's byte order does not matter. Encoder and decoder share this layout and must change
 * together.
 */
#include "engine/assets/AudioClip.h"

#include <cstring>

namespace hall::engine {

namespace {
constexpr char kAudioMagic[4] = {'H', 'A', 'U', 'D'};
// Magic at 0, channels at 4, frequency at 8, samples at 12, length of the encoding's name at 20.
// DecodePayload repeats these offsets as literals.
constexpr size_t kAudioHeader = 4 + 4 + 4 + 8 + 2;

// Lowest byte first: 44100 (0xAC44) in four bytes is 44 AC 00 00.
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t Get(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}
}  // namespace

std::vector<uint8_t> AudioClip::EncodePayload(const Data& data) {
    std::vector<uint8_t> out(kAudioMagic, kAudioMagic + 4);
    Put(out, static_cast<uint32_t>(data.channels), 4);
    Put(out, static_cast<uint32_t>(data.frequency), 4);
    Put(out, data.samples, 8);
    Put(out, data.encoding.size(), 2);
    out.insert(out.end(), data.encoding.begin(), data.encoding.end());
    if (data.encoding.empty()) {
        for (int16_t s : data.pcm)
            Put(out, static_cast<uint16_t>(s), 2);
    } else {
        out.insert(out.end(), data.encoded.begin(), data.encoded.end());
    }
    return out;
}

std::optional<AudioClip::Data> AudioClip::DecodePayload(std::span<const uint8_t> payload,
                                                        std::string& error) {
    if (payload.size() < kAudioHeader || std::memcmp(payload.data(), kAudioMagic, 4) != 0) {
        error = "not an audio payload";
        return std::nullopt;
    }
    const uint8_t* p = payload.data();
    Data data;
    data.channels = static_cast<int>(Get(p + 4, 4));
    data.frequency = static_cast<int>(Get(p + 8, 4));
    data.samples = Get(p + 12, 8);
    size_t encodingLength = Get(p + 20, 2);
    size_t rest = payload.size() - kAudioHeader;
    // Testing the length here keeps the subtraction for `bodySize` from wrapping. A stored
    // frequency with its top bit set turns negative in the cast and is refused too.
    if (encodingLength > rest || data.channels <= 0 || data.channels > 8 || data.frequency <= 0) {
        error = "damaged audio header";
        return std::nullopt;
    }
    data.encoding.assign(reinterpret_cast<const char*>(p + kAudioHeader), encodingLength);
    const uint8_t* body = p + kAudioHeader + encodingLength;
    size_t bodySize = rest - encodingLength;
    if (data.encoding.empty()) {
        // The count is per channel: 100 stereo samples need 200 values, so 400 bytes.
        if (bodySize % 2 != 0 || bodySize / 2 != data.samples * static_cast<uint64_t>(data.channels)) {
            error = "the sample count does not match the sample data";
            return std::nullopt;
        }
        data.pcm.resize(bodySize / 2);
        for (size_t i = 0; i < data.pcm.size(); ++i)
            data.pcm[i] = static_cast<int16_t>(Get(body + 2 * i, 2));
    } else {
        // The sample count is taken as stored, since checking it would mean decoding the sound.
        data.encoded.assign(body, body + bodySize);
    }
    return data;
}

}  // namespace hall::engine
