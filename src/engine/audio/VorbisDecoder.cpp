/*
 * Decodes Ogg Vorbis data with stb_vorbis and copies the samples into a vector; on failure `out`
 * is left as it was.
 */
#include "engine/audio/VorbisDecoder.h"

#include <climits>
#include <cstdlib>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace hall::engine {

bool DecodeVorbis(std::span<const uint8_t> bytes, DecodedSound& out, std::string& error) {
    // stb_vorbis takes the size as an int, so a larger buffer is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "the ogg data does not decode";
        return false;
    }
    int channels = 0;
    int frequency = 0;
    short* samples = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &frequency,
                                          &samples);
    // The sample buffer is allocated by the decoder, so both ways out free it; free accepts null.
    if (frames < 0 || !samples || channels <= 0 || channels > 8 || frequency <= 0) {
        std::free(samples);
        error = "the ogg data does not decode";
        return false;
    }
    out.channels = channels;
    out.frequency = frequency;
    out.frames = static_cast<uint64_t>(frames);
    // Frames count once for all channels: 1000 stereo frames are 2000 samples.
    out.pcm.assign(samples, samples + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(samples);
    return true;
}

}  // namespace hall::engine
