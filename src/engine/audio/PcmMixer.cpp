/*
 * Adds the playing voices up into one block of floats, resampling each clip on the way. Start
 * queues a voice under a mutex; Mix moves it to its own list, mixes it, publishes its position and
 * drops it once it has ended. Caller and mixer share the same Voice, so a change to its atomics
 * reaches the mix without a lock.
 */
#include "engine/audio/PcmMixer.h"

#include <algorithm>
#include <cmath>

namespace hall::engine {

namespace {
constexpr float kSampleScale = 1.0f / 32768.0f;

// Values that are not finite become 0, so that one bad volume cannot turn the whole sum into NaN.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

// The minimum of 1 keeps the step in MixVoice and the frame count in the SDL callback from
// dividing by zero.
PcmMixer::PcmMixer(int deviceFrequency, int deviceChannels)
    : m_frequency(std::max(1, deviceFrequency)), m_channels(std::max(1, deviceChannels)) {}

void PcmMixer::SetDeviceFormat(int frequency, int channels) {
    m_frequency = std::max(1, frequency);
    m_channels = std::max(1, channels);
}

std::shared_ptr<PcmMixer::Voice> PcmMixer::Start(std::shared_ptr<const PcmSamples> samples, float volume,
                                                 bool loop) {
    auto voice = std::make_shared<Voice>();
    voice->samples = std::move(samples);
    voice->volume.store(Clamp01(volume));
    voice->loop.store(loop);
    std::lock_guard lock(m_startedMutex);
    m_started.push_back(voice);
    return voice;
}

void PcmMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + frames * static_cast<size_t>(m_channels), 0.0f);
    {
        std::unique_lock lock(m_startedMutex, std::try_to_lock);
        if (lock.owns_lock()) {
            for (auto& voice : m_started)
                m_playing.push_back({std::move(voice), 0});
            m_started.clear();
        }
    }
    const float master = Clamp01(m_master.load(std::memory_order_relaxed));
    for (Playing& playing : m_playing) {
        Voice& voice = *playing.voice;
        if (voice.stopRequested.load(std::memory_order_relaxed)) {
            voice.ended.store(true);
            continue;
        }
        MixVoice(voice, playing.position, out, frames,
                 master * Clamp01(voice.volume.load(std::memory_order_relaxed)));
        voice.position.store(playing.position, std::memory_order_relaxed);
    }
    std::erase_if(m_playing, [](const Playing& p) { return p.voice->ended.load(std::memory_order_relaxed); });
    // Voices add up without a limit: two samples of 0.8 give 1.6, which is cut to 1 here.
    for (size_t i = 0; i < frames * static_cast<size_t>(m_channels); ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Linear interpolation between neighbouring frames resamples the clip to the device's rate; a
// mono clip feeds every device channel, a mono device hears the mean of the clip's channels.
void PcmMixer::MixVoice(Voice& voice, double& position, float* out, size_t frames, float gain) {
    const PcmSamples& clip = *voice.samples;
    const double length = static_cast<double>(clip.frames);
    if (length <= 0 || clip.frequency <= 0) {
        voice.ended.store(true);
        return;
    }
    // Clip frames per device frame: a 44100 Hz clip on a 48000 Hz device advances by 0.91875.
    const double step = static_cast<double>(clip.frequency) / m_frequency;
    // Fewer samples than the frame count needs means silence, which also keeps the reads below
    // inside pcm. The position still advances, so the voice ends on time.
    const bool silent = clip.pcm.size() < clip.frames * static_cast<uint64_t>(clip.channels);
    const int cc = clip.channels;
    const uint64_t last = clip.frames - 1;
    for (size_t f = 0; f < frames; ++f) {
        if (position >= length) {
            if (!voice.loop.load(std::memory_order_relaxed)) {
                voice.ended.store(true);
                position = length;
                return;
            }
            position = std::fmod(position, length);
        }
        if (!silent && gain > 0) {
            auto i0 = static_cast<uint64_t>(position);
            // Past the last frame a looping clip blends into its first frame; any other holds the
            // last one.
            uint64_t i1 = i0 < last ? i0 + 1 : (voice.loop.load(std::memory_order_relaxed) ? 0 : last);
            // At position 2.25 the result is frame 2 plus a quarter of the way to frame 3.
            auto t = static_cast<float>(position - static_cast<double>(i0));
            const int16_t* a = &clip.pcm[i0 * cc];
            const int16_t* b = &clip.pcm[i1 * cc];
            float* o = out + f * static_cast<size_t>(m_channels);
            if (m_channels == 1) {
                float sum = 0;
                for (int c = 0; c < cc; ++c)
                    sum += a[c] + (b[c] - a[c]) * t;
                o[0] += sum / static_cast<float>(cc) * kSampleScale * gain;
            } else {
                for (int c = 0; c < m_channels; ++c) {
                    int src = cc == 1 ? 0 : c % cc;
                    o[c] += (a[src] + (b[src] - a[src]) * t) * kSampleScale * gain;
                }
            }
        }
        position += step;
        // The overshoot is kept: with length 100, position 100.5 goes on at 0.5, so loops do not
        // drift.
        if (position >= length && voice.loop.load(std::memory_order_relaxed))
            position = std::fmod(position, length);
    }
}

}  // namespace hall::engine
