#pragma once

#include <functional>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace hall::engine {

// Plays nothing but keeps real time: a voice sounds for its clip's length on the engine's
// real-time clock (the virtual clock in tests), so that "is playing" holds exactly as long
// as it would with a device.
class SilentAudioBackend : public AudioBackend {
  public:
    // `now`: seconds of real time; the current engine's real time since start-up if empty.
    explicit SilentAudioBackend(std::function<double()> now = {});

    VoiceId Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    float Volume(VoiceId voice) const override;
    // Forgets the voices that have ended.
    void Update() override;

    size_t VoiceCount() const { return m_voices.size(); }

  private:
    struct Voice {
        double start;
        double length;
        float volume;
        bool loop;
    };
    double Now() const;
    bool Ended(const Voice& voice, double now) const;

    std::function<double()> m_now;
    std::unordered_map<VoiceId, Voice> m_voices;
    VoiceId m_next = 0;
};

}  // namespace hall::engine
