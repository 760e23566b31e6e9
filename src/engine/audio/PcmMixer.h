#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace hall::engine {

// 16-bit interleaved samples of one clip, shared by every voice that plays it. Empty `pcm`
// with a frame count plays silence for that long (a clip whose data could not be decoded).
struct PcmSamples {
    int channels = 1;
    int frequency = 44100;
    uint64_t frames = 0;
    std::vector<int16_t> pcm;
};

// The mixing of a device back-end. The device's thread calls Mix; the main thread starts
// voices and changes them. Mix never waits for the main thread: voices started since the last
// call are taken over only when their list is free (otherwise at the next call), and volume,
// loop, stop and the published position are atomics of the voice.
class PcmMixer {
  public:
    struct Voice {
        std::shared_ptr<const PcmSamples> samples;
        std::atomic<float> volume{1};
        std::atomic<bool> loop{false};
        std::atomic<bool> stopRequested{false};
        std::atomic<bool> ended{false};
        std::atomic<double> position{0};  // in frames of the clip; written by Mix
    };

    PcmMixer(int deviceFrequency, int deviceChannels);
    // Before the first Mix only (the device's format is known once it is open).
    void SetDeviceFormat(int frequency, int channels);

    // Main thread.
    std::shared_ptr<Voice> Start(std::shared_ptr<const PcmSamples> samples, float volume, bool loop);
    void SetMasterVolume(float volume) { m_master.store(volume); }
    float masterVolume() const { return m_master.load(); }
    int deviceFrequency() const { return m_frequency; }
    int deviceChannels() const { return m_channels; }

    // Device thread: writes `frames` frames (interleaved, device channels) of the mix to `out`.
    void Mix(float* out, size_t frames);

  private:
    void MixVoice(Voice& voice, double& position, float* out, size_t frames, float gain);

    int m_frequency;
    int m_channels;
    std::atomic<float> m_master{1};
    std::mutex m_startedMutex;
    std::vector<std::shared_ptr<Voice>> m_started;  // guarded by m_startedMutex
    struct Playing {
        std::shared_ptr<Voice> voice;
        double position = 0;
    };
    std::vector<Playing> m_playing;  // device thread only
};

}  // namespace hall::engine
