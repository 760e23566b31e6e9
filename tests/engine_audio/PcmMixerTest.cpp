// The device mixer on its own: what comes out for voices, volumes, loops and rates.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/PcmMixer.h"

namespace hall::engine {
namespace {

// Every sample has the same value, so the expected output is plain arithmetic. The default of 1000
// Hz equals the rate of the mixers that play these clips, which makes one clip frame one output
// frame.
std::shared_ptr<const PcmSamples> Constant(int16_t value, uint64_t frames, int frequency = 1000,
                                           int channels = 1) {
    auto s = std::make_shared<PcmSamples>();
    s->channels = channels;
    s->frequency = frequency;
    s->frames = frames;
    s->pcm.assign(frames * channels, value);
    return s;
}

// The peak of 16000 is under half of full scale, so a single voice stays clear of clipping. At 440
// Hz for 1.0 s the clip holds a whole number of periods, so looping it adds no jump at the seam.
std::shared_ptr<const PcmSamples> Tone(double hz, double seconds, int frequency) {
    auto s = std::make_shared<PcmSamples>();
    s->frequency = frequency;
    s->frames = static_cast<uint64_t>(seconds * frequency);
    for (uint64_t i = 0; i < s->frames; ++i)
        s->pcm.push_back(static_cast<int16_t>(16000 * std::sin(2 * std::numbers::pi * hz * i / frequency)));
    return s;
}

// The length is given in frames, while the buffer holds one float per frame and channel. Each call
// moves the voices on, so successive calls hear consecutive stretches of the clips.
std::vector<float> Mix(PcmMixer& mixer, size_t frames) {
    std::vector<float> out(frames * mixer.deviceChannels());
    mixer.Mix(out.data(), frames);
    return out;
}

// A sample of 16384 as a float, 16384 / 32768 = 0.5.
constexpr float kHalf = 16384.0f / 32768.0f;

TEST(PcmMixerTest, VoicesComeOutAtTheirVolumeAndAddUp) {
    struct Case {
        const char* name;
        // A volume2 of 0 starts no second voice at all. With volumes 1 and 0.5 the sum is 0.5 +
        // 0.25 = 0.75; with 1, 1 and a master of 0.25 it is (0.5 + 0.5) * 0.25 = 0.25.
        float volume1, volume2, master;
        float expected;
    } cases[] = {
        {"one voice at full volume", 1, 0, 1, kHalf},
        {"one voice at half volume", 0.5f, 0, 1, kHalf * 0.5f},
        {"two voices add", 1, 0.5f, 1, kHalf * 1.5f},
        {"the master volume scales the sum", 1, 1, 0.25f, kHalf * 0.5f},
        {"the sum is clipped", 1, 1, 1, 1.0f},
    };
    for (const Case& c : cases) {
        PcmMixer mixer(1000, 1);
        mixer.SetMasterVolume(c.master);
        mixer.Start(Constant(16384, 100), c.volume1, false);
        if (c.volume2 > 0) mixer.Start(Constant(16384, 100), c.volume2, false);
        auto out = Mix(mixer, 50);
        for (float v : out)
            ASSERT_NEAR(v, c.expected, 1e-4) << c.name;
    }
}

TEST(PcmMixerTest, AClipEndsAfterItsLengthUnlessItLoops) {
    PcmMixer mixer(1000, 1);
    auto once = mixer.Start(Constant(16384, 30), 1, false);
    auto looped = mixer.Start(Constant(8192, 30), 1, true);
    auto out = Mix(mixer, 100);
    // Frame 29 is the last with both voices: 0.5 from the single pass plus 0.25 from the loop.
    EXPECT_NEAR(out[29], kHalf + kHalf / 2, 1e-4);
    for (size_t i = 30; i < 100; ++i)
        ASSERT_NEAR(out[i], kHalf / 2, 1e-4) << "only the looping voice after frame 30, at " << i;
    EXPECT_TRUE(once->ended);
    EXPECT_FALSE(looped->ended);
    // Three full passes use 90 frames, which leaves the voice at frame 10 of the fourth.
    EXPECT_NEAR(looped->position.load(), 10, 1e-9) << "100 frames of a 30-frame loop";

    looped->loop = false;  // the pass under way is the last
    // From frame 10, 19 more reach 29, just short of the end; the two frames after that cross 30
    // and end the voice.
    Mix(mixer, 19);
    EXPECT_FALSE(looped->ended);
    Mix(mixer, 2);
    EXPECT_TRUE(looped->ended);
}

TEST(PcmMixerTest, AStoppedVoiceIsSilentFromTheNextBuffer) {
    PcmMixer mixer(1000, 2);
    auto voice = mixer.Start(Constant(16384, 1000), 1, true);
    auto before = Mix(mixer, 10);
    EXPECT_NEAR(before[0], kHalf, 1e-4) << "a mono clip feeds both channels";
    EXPECT_NEAR(before[1], kHalf, 1e-4);
    // The flag is only read by the next Mix, which then gives silence and marks the voice as
    // ended. Since this voice loops, nothing but the stop can end it.
    voice->stopRequested = true;
    for (float v : Mix(mixer, 10))
        ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(voice->ended);
}

// Counts upward zero crossings over the buffer: the tone's frequency in Hz per second of output.
double FrequencyOf(const std::vector<float>& out, int channels, int rate) {
    int crossings = 0;
    // Looks at the first channel alone, comparing each frame with the one before it, hence the
    // start at the second frame.
    for (size_t i = channels; i < out.size(); i += channels)
        if (out[i - channels] < 0 && out[i] >= 0) ++crossings;
    return crossings / (static_cast<double>(out.size() / channels) / rate);
}

TEST(PcmMixerTest, ResamplingKeepsThePitch) {
    struct Case {
        // Covers raising the rate, lowering it and leaving it as it is, on mono and stereo
        // devices.
        int clipRate, deviceRate, deviceChannels;
    } cases[] = {{22050, 48000, 2}, {48000, 44100, 1}, {8000, 48000, 2}, {44100, 44100, 2}};
    for (const Case& c : cases) {
        PcmMixer mixer(c.deviceRate, c.deviceChannels);
        mixer.Start(Tone(440, 1.0, c.clipRate), 1, true);
        // With exactly one second of output the crossings equal the frequency; the tolerance of 2
        // allows for those lost at the edges.
        auto out = Mix(mixer, static_cast<size_t>(c.deviceRate));  // one second
        EXPECT_NEAR(FrequencyOf(out, c.deviceChannels, c.deviceRate), 440, 2)
            << c.clipRate << " Hz clip on a " << c.deviceRate << " Hz device";
    }
}

TEST(PcmMixerTest, StereoClipsKeepTheirChannelsAndAMonoDeviceHearsTheirMean) {
    auto stereo = std::make_shared<PcmSamples>();
    stereo->channels = 2;
    stereo->frequency = 1000;
    stereo->frames = 10;
    for (int i = 0; i < 10; ++i)
        stereo->pcm.insert(stereo->pcm.end(), {16384, 0});
    PcmMixer two(1000, 2);
    two.Start(stereo, 1, false);
    auto out = Mix(two, 5);
    EXPECT_NEAR(out[0], kHalf, 1e-4);
    // Exactly zero, so nothing of the left channel may leak into the right.
    EXPECT_EQ(out[1], 0.0f);
    PcmMixer one(1000, 1);
    one.Start(stereo, 1, false);
    // The mean of 0.5 and 0 is 0.25.
    EXPECT_NEAR(Mix(one, 5)[0], kHalf / 2, 1e-4);
}

TEST(PcmMixerTest, AClipWithoutSamplesPlaysSilenceForItsLength) {
    auto silent = std::make_shared<PcmSamples>();
    silent->frequency = 1000;
    // With pcm left empty, the voice must be timed by this count and not by the size of the data.
    silent->frames = 20;  // length known, data not playable
    PcmMixer mixer(1000, 1);
    auto voice = mixer.Start(silent, 1, false);
    for (float v : Mix(mixer, 10))
        ASSERT_EQ(v, 0.0f);
    EXPECT_FALSE(voice->ended);
    // 10 + 11 = 21 frames, one more than the clip has.
    Mix(mixer, 11);
    EXPECT_TRUE(voice->ended);
}

}  // namespace
}  // namespace hall::engine
