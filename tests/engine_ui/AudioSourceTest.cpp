// Audio sources on the silent back-end and the virtual clock (30 frames a second).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"

namespace hall::engine {
namespace {

// At a frequency of 1000 the sample count equals the length in milliseconds: 0.5 s gives 500
// samples. A length of 0 gives an empty clip.
std::unique_ptr<AudioClip> Clip(double seconds) {
    AudioClip::Data data;
    data.frequency = 1000;
    data.samples = static_cast<uint64_t>(seconds * 1000);
    data.pcm.resize(data.samples);
    return std::make_unique<AudioClip>(std::move(data));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // The returned pointer is not owned by the caller: the component belongs to the new game
    // object.
    AudioSource* NewSource(AudioClip* clip, bool loop = false) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(loop);
        return s;
    }
    SilentAudioBackend& Silent() {
        // The cast to a reference throws if another back-end is in place, so this is only for
        // tests that keep the silent one.
        return dynamic_cast<SilentAudioBackend&>(AudioSystem::Current()->backend());
    }

    // Members are destroyed in reverse order, so the clips go before the engine and its sources.
    Engine engine;
    std::unique_ptr<AudioClip> halfSecond = Clip(0.5);
    std::unique_ptr<AudioClip> oneSecond = Clip(1.0);
};

TEST_F(AudioSourceTest, APlayingClipLastsItsLengthUnlessItLoops) {
    struct Case {
        double length;
        bool loop;
        int frames;
        bool playing;
    };
    // 15 frames are just over half a second.
    const Case cases[] = {{0.5, false, 0, true},  {0.5, false, 14, true}, {0.5, false, 16, false},
                          {0.5, true, 100, true}, {0.0, false, 0, false}, {0.0, true, 0, false}};
    // An empty clip doesn't play at all, not even looping, or it would repeat forever without
    // advancing. The looping half second is still playing after 100 frames, 3.3 s.
    for (const Case& c : cases) {
        auto clip = Clip(c.length);
        AudioSource* source = NewSource(clip.get(), c.loop);
        source->Play();
        engine.RunFrames(c.frames);
        EXPECT_EQ(source->isPlaying(), c.playing)
            << "length " << c.length << (c.loop ? " looping" : "") << " after " << c.frames << " frames";
        // The clip lives only for this pass, so the source is stopped before its clip is
        // destroyed.
        source->Stop();
    }
}

TEST_F(AudioSourceTest, PlayStartsFromTheBeginningAndStopEnds) {
    AudioSource* source = NewSource(oneSecond.get());
    source->Play();
    engine.RunFrames(9);
    EXPECT_NEAR(source->time(), 0.3, 1e-3);
    source->Play();
    EXPECT_EQ(source->time(), 0) << "a playing source starts again";
    engine.RunFrames(3);
    EXPECT_NEAR(source->time(), 0.1, 1e-3);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, TurningLoopingOffLetsThePassUnderWayEnd) {
    AudioSource* source = NewSource(halfSecond.get(), true);
    source->Play();
    // 20 frames are 0.667 s; less the first pass of 0.5 s, that leaves 0.1667.
    engine.RunFrames(20);  // 0.67 s: a third into the second pass
    EXPECT_NEAR(source->time(), 0.1667, 1e-3);
    // Neither cuts the sound nor counts from now: the current pass plays to its own end.
    source->SetLoop(false);
    engine.RunFrames(8);  // 0.93 s
    EXPECT_TRUE(source->isPlaying());
    engine.RunFrames(3);  // 1.03 s: the second pass ended at 1.0 s
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, WhatStopsASource) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> act;
    };
    auto other = Clip(2);
    const Case cases[] = {
        {"another clip", [&](AudioSource& s) { s.SetClip(other.get()); }},
        {"disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated", [](AudioSource& s) { s.gameObject()->SetActive(false); }},
        {"destroyed", [](AudioSource& s) { DestroyImmediate(&s); }},
    };
    for (const Case& c : cases) {
        // Looping, so the source can't simply reach its end and every stop is due to the action.
        AudioSource* source = NewSource(oneSecond.get(), true);
        WeakRef<AudioSource> weak = source;
        source->Play();
        c.act(*source);
        // The last case deletes the source, so the weak reference is tested before it is used.
        EXPECT_FALSE(weak && weak->isPlaying()) << c.what;
        engine.RunFrame();
        EXPECT_EQ(Silent().VoiceCount(), 0u) << c.what << ": the voice is gone";
    }
}

TEST_F(AudioSourceTest, AnUnloadedClipStopsItsSourceAndItsVoice) {
    auto clip = Clip(1);
    AudioSource* source = NewSource(clip.get(), true);
    source->Play();
    engine.RunFrame();
    EXPECT_EQ(Silent().VoiceCount(), 1u);
    // The source notices at once that its clip is gone, while the voice is checked after the next
    // frame.
    clip.reset();  // as an unload that destroys the bundle's assets
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
    engine.RunFrame();
    EXPECT_EQ(Silent().VoiceCount(), 0u) << "no back-end plays a clip that is gone";
    EXPECT_EQ(AudioSystem::Current()->TrackedCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenTheSourceIsEnabled) {
    for (bool playOnAwake : {true, false}) {
        AudioSource* source = NewSource(nullptr);
        source->playOnAwake = playOnAwake;
        // The component is already enabled when it is added, before the test can give it a clip.
        // Turning it off and on again repeats the enabling with both the clip and the flag set.
        source->SetEnabled(false);
        source->SetClip(oneSecond.get());
        source->SetEnabled(true);
        EXPECT_EQ(source->isPlaying(), playOnAwake);
    }
    AudioSource* noClip = NewSource(nullptr);
    noClip->Play();
    EXPECT_FALSE(noClip->isPlaying());
}

// A back-end that records what the sources ask of it, as a device back-end would receive it.
class RecordingBackend : public AudioBackend {
  public:
    // The list belongs to the test, because the back-end itself is handed over to the audio
    // system.
    explicit RecordingBackend(std::vector<std::string>& calls) : m_calls(calls) {}
    VoiceId Start(const AudioClip& clip, float volume, bool loop) override {
        m_calls.push_back("start " + std::to_string(clip.samples()) + " " + Number(volume) +
                          (loop ? " loop" : ""));
        // Ids count up from 1, which is why the expected calls speak of voice 1.
        return ++m_next;
    }
    void Stop(VoiceId v) override { m_calls.push_back("stop " + std::to_string(v)); }
    void SetVolume(VoiceId v, float volume) override {
        m_calls.push_back("volume " + std::to_string(v) + " " + Number(volume));
    }
    void SetLoop(VoiceId v, bool loop) override {
        m_calls.push_back("loop " + std::to_string(v) + (loop ? " on" : " off"));
    }
    // A voice never ends by itself here, so each recorded stop was asked for by a source.
    bool IsPlaying(VoiceId) const override { return true; }
    float Position(VoiceId) const override { return 0; }
    float Volume(VoiceId) const override { return 0; }
    void SetMasterVolume(float volume) override { m_calls.push_back("master " + Number(volume)); }

  private:
    static std::string Number(float v) {
        char buffer[16];
        // The short format writes 1.0 as "1" and 0.25 as "0.25", which keeps the expected strings
        // simple.
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
    std::vector<std::string>& m_calls;
    VoiceId m_next = 0;
};

TEST_F(AudioSourceTest, ABackEndSetLaterReceivesTheSourcesRequests) {
    AudioSource* before = NewSource(oneSecond.get(), true);
    before->Play();
    std::vector<std::string> calls;
    AudioSystem::Current()->SetBackend(std::make_unique<RecordingBackend>(calls));
    EXPECT_FALSE(before->isPlaying()) << "voices of the old back-end end with it";

    AudioSource* source = NewSource(halfSecond.get());
    // Volumes are held to 0..1, and a value that is not a number becomes 0. These changes are not
    // recorded, since the source has no voice yet; the last one, 0.75, is passed along when the
    // voice starts.
    const std::pair<float, float> volumes[] = {{2.0f, 1}, {-1.0f, 0}, {NAN, 0}, {0.75f, 0.75f}};
    for (auto [in, out] : volumes) {
        source->SetVolume(in);
        EXPECT_EQ(source->volume(), out) << in;
    }
    source->Play();
    source->SetVolume(0.25f);
    source->SetLoop(true);
    source->Stop();
    // The back-end is told the master volume as soon as it is set. The source that played before
    // gets no new voice, so the only start is the 500-sample clip.
    EXPECT_EQ(calls, (std::vector<std::string>{"master 1", "start 500 0.75", "volume 1 0.25", "loop 1 on",
                                               "stop 1"}));
}

TEST_F(AudioSourceTest, TheMasterVolumeReachesEveryBackEnd) {
    auto audio = AudioSystem::Current();
    audio->SetMasterVolume(0);  // muted before there is a device
    std::vector<std::string> calls;
    audio->SetBackend(std::make_unique<RecordingBackend>(calls));
    audio->SetMasterVolume(2);
    audio->SetMasterVolume(NAN);
    // The first entry is the mute set earlier, handed to the new back-end. Then 2 is held to 1,
    // and the value that is not a number becomes 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"master 0", "master 1", "master 0"}));
    EXPECT_EQ(audio->masterVolume(), 0);
}

}  // namespace
}  // namespace hall::engine
