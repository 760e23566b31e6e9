// The SDL device back-end through SDL's "disk" driver, which writes the mixed output to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "support/TempDir.h"

namespace hall::engine {
namespace {

// Builds a clip from PCM that is already decoded, so no decoder is involved. The peak is 16000 of
// 32768, which the volume check relies on.
std::unique_ptr<AudioClip> ToneClip(double hz, double seconds, int frequency) {
    AudioClip::Data data;
    data.frequency = frequency;
    data.samples = static_cast<uint64_t>(seconds * frequency);
    for (uint64_t i = 0; i < data.samples; ++i)
        data.pcm.push_back(static_cast<int16_t>(16000 * std::sin(2 * std::numbers::pi * hz * i / frequency)));
    return std::make_unique<AudioClip>(std::move(data));
}

// Polls every 5 ms because the device plays in real time on its own. The condition is tested
// before the clock, so one that already holds succeeds even with no time left; false means the
// time ran out.
bool WaitFor(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Points SDL at its disk driver through environment variables. They must be set before a device is
// opened, which SetUp ensures by running ahead of each test body, and TearDown removes them so
// that later tests are not affected.
class SdlAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // The recorded frames (interleaved floats).
    std::vector<float> Recorded() {
        std::ifstream in(output, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // Whole floats only: the division drops an incomplete one at the end, and memcpy avoids
        // reading floats through a char pointer.
        std::vector<float> out(bytes.size() / sizeof(float));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        return out;
    }

    // Must stay declared before output, whose initialiser uses its path; members are initialised
    // in order of declaration.
    hall::testing::TempDir temp;
    std::string output = (temp.path() / "mix.raw").string();
};

TEST_F(SdlAudioBackendTest, APlayedClipComesOutAtItsVolumeAndPitchAndAStoppedOneStops) {
    std::string error;
    auto backend = SdlAudioBackend::Open(error);
    ASSERT_TRUE(backend) << error;
    // The opened device decides the rate and the channel count. Both are kept here because the
    // analysis needs them after the back-end is gone.
    const int rate = backend->deviceFrequency();
    const int channels = backend->deviceChannels();
    auto tone = ToneClip(440, 0.3, 22050);
    auto id = backend->Start(*tone, 0.5f, false);
    EXPECT_TRUE(backend->IsPlaying(id));
    ASSERT_TRUE(WaitFor([&] { return !backend->IsPlaying(id); }, 5)) << "a 0.3 s clip ends";
    auto looped = backend->Start(*tone, 1.0f, true);
    // Longer than the 0.3 s clip, so a voice still playing afterwards must have looped.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(backend->IsPlaying(looped)) << "a looping voice goes on past its clip's length";
    backend->Stop(looped);
    // Stop must show in IsPlaying at once, without waiting for the device to take another buffer.
    EXPECT_FALSE(backend->IsPlaying(looped));
    // Leaves time for silence to be recorded after the stop, which the check of the last 50 ms
    // needs.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    backend.reset();  // closes the file

    std::vector<float> out = Recorded();
    // At least half a second of output is required. This also keeps the subtraction of the 50 ms
    // tail further down from going below zero.
    ASSERT_GT(out.size(), static_cast<size_t>(rate * channels / 2));
    // The first sounding stretch is the single pass at half volume.
    size_t first = 0;
    // Steps by whole frames, so only the first channel is examined, here and in the loops below.
    while (first < out.size() && std::fabs(out[first]) < 1e-3f)
        first += channels;
    size_t end = first;
    float peak = 0;
    int crossings = 0;
    // The bound keeps the next frame, which the crossing test reads, inside the recording.
    while (end + channels < out.size()) {
        float v = out[end];
        peak = std::max(peak, std::fabs(v));
        if (out[end] < 0 && out[end + channels] >= 0) ++crossings;
        end += channels;
        // 10 ms of silence ends the stretch (the looping voice starts a frame later at least).
        bool quiet = true;
        // A sine passes close to zero twice in each period, so a single quiet sample proves
        // nothing. A period at 440 Hz takes about 2.3 ms, so 10 ms without a louder sample can
        // only be a real gap.
        for (size_t k = 0; k < static_cast<size_t>(rate / 100) * channels && end + k < out.size();
             k += channels)
            if (std::fabs(out[end + k]) > 1e-3f) quiet = false;
        if (quiet) break;
    }
    double seconds = static_cast<double>((end - first) / channels) / rate;
    EXPECT_NEAR(seconds, 0.3, 0.02);
    // Half volume on a peak of 16000 / 32768 gives about 0.244.
    EXPECT_NEAR(peak, 0.5 * 16000 / 32768.0, 0.01);
    // A 0.3 s pass at 440 Hz has about 132 crossings; dividing by the measured length gives the
    // pitch back.
    EXPECT_NEAR(crossings / seconds, 440, 10);
    // After the stop only silence is recorded.
    size_t tail = static_cast<size_t>(rate / 20) * channels;  // the last 50 ms
    for (size_t i = out.size() - tail; i < out.size(); ++i)
        ASSERT_LT(std::fabs(out[i]), 1e-6f) << "frame " << i / channels << " after the stop";
}

TEST_F(SdlAudioBackendTest, AClipThatDoesNotDecodePlaysSilentlyForItsLengthWithOneWarning) {
    std::string error;
    auto backend = SdlAudioBackend::Open(error);
    ASSERT_TRUE(backend) << error;
    AudioClip::Data data;
    data.encoding = "ogg";
    data.frequency = 1000;
    data.samples = 100;  // 0.1 s, as the description says
    data.encoded = {'n', 'o', 't', ' ', 'o', 'g', 'g'};
    AudioClip clip(std::move(data));
    clip.SetName("broken");
    // Captures from before the first Start. The same clip is started twice and the message must
    // appear once, so the warning belongs to the clip and not to each voice.
    LogCapture log;
    auto first = backend->Start(clip, 1, false);
    backend->Start(clip, 1, false);
    EXPECT_EQ(log.Count("audio clip 'broken': the ogg data does not decode; it plays silently"), 1u);
    // Although nothing can be heard, the voice counts as playing until its 0.1 s have passed, so
    // code that waits for the end of a sound still works.
    EXPECT_TRUE(backend->IsPlaying(first));
    EXPECT_TRUE(WaitFor([&] { return !backend->IsPlaying(first); }, 5));
}

TEST_F(SdlAudioBackendTest, WithoutADeviceTheAudioSystemStaysSilentWithOneWarning) {
    // Replaces the driver chosen in SetUp; TearDown clears the variable either way.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine engine;
    // Created after the engine, so messages from the engine's construction are not among the
    // counted lines.
    LogCapture log;
    auto audio = AudioSystem::Current();
    EXPECT_FALSE(audio->UseDevice());
    // The pointer form of dynamic_cast gives null for another type, so this shows that the silent
    // back-end is in use after the failure.
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&audio->backend()), nullptr);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Warning);
    EXPECT_NE(lines[0].text.find("sound is off"), std::string::npos) << lines[0].text;
}

TEST_F(SdlAudioBackendTest, TheAudioSystemPlaysThroughTheDevice) {
    Engine engine;
    auto audio = AudioSystem::Current();
    audio->SetMasterVolume(0.5f);
    // Success must also swap the back-end, which the cast below confirms.
    ASSERT_TRUE(audio->UseDevice());
    EXPECT_NE(dynamic_cast<SdlAudioBackend*>(&audio->backend()), nullptr);
}

}  // namespace
}  // namespace hall::engine
