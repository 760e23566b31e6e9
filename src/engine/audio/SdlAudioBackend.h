#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Object.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/PcmMixer.h"

namespace hall::engine {

// Plays voices on an SDL audio device. The device runs at its own rate and channel count; the
// mixer resamples every clip to it. A clip's samples are shared by all its voices and kept
// while the clip lives. When the device stops (unplugged, server gone) the back-end reports
// itself lost and the audio system falls back to silence.
class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the default output device; nullptr and `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;

    VoiceId Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    float Volume(VoiceId voice) const override;
    void Update() override;
    bool Lost() const override { return m_lost; }

    void SetMasterVolume(float volume) override { m_mixer.SetMasterVolume(volume); }
    int deviceFrequency() const { return m_mixer.deviceFrequency(); }
    int deviceChannels() const { return m_mixer.deviceChannels(); }

  private:
    SdlAudioBackend();
    static void Callback(void* self, uint8_t* stream, int bytes);
    std::shared_ptr<const PcmSamples> SamplesOf(const AudioClip& clip);
    const PcmMixer::Voice* Find(VoiceId voice) const;

    uint32_t m_device = 0;
    PcmMixer m_mixer;
    bool m_lost = false;
    VoiceId m_next = 0;
    std::unordered_map<VoiceId, std::shared_ptr<PcmMixer::Voice>> m_voices;
    struct Cached {
        ObjectId clip;
        std::shared_ptr<const PcmSamples> samples;
    };
    std::unordered_map<uint64_t, Cached> m_samples;  // by the clip's object id
};

}  // namespace hall::engine
