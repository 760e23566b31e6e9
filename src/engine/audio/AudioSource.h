#pragma once

#include "engine/Component.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioBackend.h"

namespace hall::engine {

// Plays one clip at a time on the engine's audio back-end. `Play` starts the clip from its
// beginning (also when it is playing); a clip that does not loop plays for its length. A
// source that is disabled, destroyed or given another clip stops; one whose clip is unloaded
// reads as stopped at once. With `playOnAwake` the clip starts whenever the source is
// enabled.
class AudioSource : public Component {
  public:
    const char* TypeName() const override { return "AudioSource"; }

    AudioClip* clip() const { return m_clip.Get(); }
    void SetClip(AudioClip* clip);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);
    // 0 to 1; other values are clamped (not a number: 0).
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    bool playOnAwake = true;

    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip while playing, else 0.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioBackend* Backend() const;  // the back-end that holds this source's voice, if any
    WeakRef<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1;
    AudioBackend::VoiceId m_voice = 0;
    uint64_t m_generation = 0;
};

}  // namespace hall::engine
