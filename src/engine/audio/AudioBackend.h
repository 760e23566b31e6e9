#pragma once

#include <cstdint>

namespace hall::engine {

class AudioClip;

// What makes the sound of an engine's audio sources. A voice is one playback of one clip,
// started from the clip's beginning; a voice that does not loop ends after the clip's
// length, and the back-end alone decides when that is. A device back-end mixes the clips'
// samples; the silent one only keeps the time.
class AudioBackend {
  public:
    using VoiceId = uint64_t;  // 0 is no voice

    virtual ~AudioBackend() = default;

    virtual VoiceId Start(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Turning looping off lets the current pass end; turning it on keeps a sounding voice going.
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (0 when the voice does not play).
    virtual float Position(VoiceId voice) const = 0;
    virtual float Volume(VoiceId voice) const = 0;
    // Scales everything the back-end plays (0..1; 0 is mute). The silent back-end has nothing
    // to scale.
    virtual void SetMasterVolume(float) {}
    // Once per frame, on the main thread.
    virtual void Update() {}
    // A device that stopped working for good; the audio system then falls back to silence.
    virtual bool Lost() const { return false; }
};

}  // namespace hall::engine
