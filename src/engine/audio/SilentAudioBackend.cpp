/*
 * Works out from a clock what a device would be playing. A voice is just a start time, a length, a
 * volume and a loop flag; whether it has ended and where it stands are computed from Now() when
 * asked. The answers therefore do not depend on how often Update runs, which only frees entries.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/AudioClip.h"

namespace hall::engine {

SilentAudioBackend::SilentAudioBackend(std::function<double()> now) : m_now(std::move(now)) {}

double SilentAudioBackend::Now() const {
    if (m_now) return m_now();
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().realtimeSinceStartup : 0;
}

bool SilentAudioBackend::Ended(const Voice& voice, double now) const {
    // Holds for looping voices too, so a zero length does not reach the division in SetLoop or the
    // fmod in Position.
    if (voice.length <= 0) return true;
    return !voice.loop && now >= voice.start + voice.length;
}

AudioBackend::VoiceId SilentAudioBackend::Start(const AudioClip& clip, float volume, bool loop) {
    VoiceId id = ++m_next;
    m_voices[id] = Voice{Now(), clip.length(), volume, loop};
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    m_voices.erase(voice);
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end()) it->second.volume = volume;
}

void SilentAudioBackend::SetLoop(VoiceId voice, bool loop) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    Voice& v = it->second;
    double now = Now();
    // A voice past its end is removed first, since setting its loop flag would make it sound
    // again.
    if (Ended(v, now)) {
        m_voices.erase(it);
        return;
    }
    if (v.loop && !loop) {
        // The pass under way is the last one: it starts where the current pass started.
        double passes = std::floor((now - v.start) / v.length);
        // With start 10, length 2 and now 15, two passes are complete, so start becomes 14 and the
        // voice ends at 16. With the old start it would count as ended at once.
        v.start += passes * v.length;
    }
    v.loop = loop;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && !Ended(it->second, Now());
}

float SilentAudioBackend::Position(VoiceId voice) const {
    auto it = m_voices.find(voice);
    double now = Now();
    if (it == m_voices.end() || Ended(it->second, now)) return 0;
    double elapsed = now - it->second.start;
    return static_cast<float>(it->second.loop ? std::fmod(elapsed, it->second.length) : elapsed);
}

float SilentAudioBackend::Volume(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? 0 : it->second.volume;
}

void SilentAudioBackend::Update() {
    double now = Now();
    std::erase_if(m_voices, [&](const auto& entry) { return Ended(entry.second, now); });
}

}  // namespace hall::engine
