#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioBackend.h"

namespace hall::engine {

class AudioSource;

// The audio of one engine: its back-end (silent unless another is set) and the voices its
// sources started. Each frame a voice whose source or clip is gone is stopped, so that no
// back-end plays a clip after its bundle was unloaded. Main thread only.
class AudioSystem {
  public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current engine's audio, created on first use; nullptr without an engine.
    static std::shared_ptr<AudioSystem> Current();

    AudioBackend& backend() { return *m_backend; }
    // Replaces the back-end: the voices of the old one end with it and sources read stopped.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    uint64_t generation() const { return m_generation; }
    // The master volume (0..1), kept for the back-ends installed later.
    float masterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);
    // Plays through the default audio device from now on, at the master volume; without a
    // device (one warning) the back-end stays silent.
    bool UseDevice();

    // A source started `voice` of `clip`.
    void Track(const AudioSource& source, AudioBackend::VoiceId voice);
    size_t TrackedCount() const { return m_voices.size(); }

    void OnFrame();

  private:
    struct Tracked {
        WeakRef<AudioSource> source;
        WeakRef<Object> clip;
        AudioBackend::VoiceId voice;
    };
    std::unique_ptr<AudioBackend> m_backend;
    uint64_t m_generation = 1;
    float m_masterVolume = 1;
    std::vector<Tracked> m_voices;
};

}  // namespace hall::engine
