// Ogg Vorbis clips are decoded for the device back-end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/audio/VorbisDecoder.h"

namespace hall::engine {
namespace {

// Needs HALL_SOURCE_DIR to be set, since a string cannot be built from a null pointer. A missing
// file gives an empty vector, which the decoding test rejects before it goes on.
std::vector<uint8_t> Fixture() {
    std::ifstream in(std::string(std::getenv("HALL_SOURCE_DIR")) + "/tests/engine_audio/data/tone440.ogg",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(VorbisDecoderTest, AStreamDecodesWithItsRateLengthAndTone) {
    auto bytes = Fixture();
    ASSERT_FALSE(bytes.empty());
    DecodedSound sound;
    std::string error;
    ASSERT_TRUE(DecodeVorbis(bytes, sound, error)) << error;
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.frequency, 22050);
    // A quarter of a second is about 5512 frames, give or take 220.
    EXPECT_NEAR(static_cast<double>(sound.frames) / 22050, 0.25, 0.01);
    // One sample per frame, as the stream is mono.
    ASSERT_EQ(sound.pcm.size(), sound.frames);
    int crossings = 0;
    for (size_t i = 1; i < sound.pcm.size(); ++i)
        if (sound.pcm[i - 1] < 0 && sound.pcm[i] >= 0) ++crossings;
    // About 110 crossings are expected, and the tolerance of 12 Hz equals three of them.
    EXPECT_NEAR(crossings / 0.25, 440, 12) << "the tone survives the codec";
}

TEST(VorbisDecoderTest, DataThatIsNotOggIsRefused) {
    auto garbage = Fixture();
    // Damages every seventh byte from the very first, so the marker that opens an Ogg page is
    // broken too.
    for (size_t i = 0; i < garbage.size(); i += 7)
        garbage[i] ^= 0x5a;
    for (const auto& bytes :
         {std::vector<uint8_t>{'n', 'o', 't', ' ', 'o', 'g', 'g'}, std::vector<uint8_t>{}, garbage}) {
        DecodedSound sound;
        std::string error;
        EXPECT_FALSE(DecodeVorbis(bytes, sound, error)) << bytes.size() << " bytes";
        EXPECT_EQ(error, "the ogg data does not decode");
    }
}

}  // namespace
}  // namespace hall::engine
