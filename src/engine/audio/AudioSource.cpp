/*
 * Ties a source's settings to one voice on the current back-end. Play starts the voice and hands
 * it to the audio system; later calls reach it through Backend(). Loop and volume are also kept
 * here, so they apply to the next Play when nothing sounds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace hall::engine {

// A voice id means something only to the back-end that issued it; after a back-end change the
// generations differ and the old id is not used.
AudioBackend* AudioSource::Backend() const {
    if (!m_voice) return nullptr;
    auto system = AudioSystem::Current();
    if (!system || system->generation() != m_generation) return nullptr;
    return &system->backend();
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == m_clip.Get()) return;
    Stop();
    m_clip = clip;
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (AudioBackend* backend = Backend()) backend->SetLoop(m_voice, loop);
}

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because std::clamp would pass it through.
    m_volume = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* backend = Backend()) backend->SetVolume(m_voice, m_volume);
}

void AudioSource::Play() {
    // Comes before the checks, so Play on a disabled source or one without a clip still ends the
    // old voice.
    Stop();
    AudioClip* c = clip();
    if (!c || !isActiveAndEnabled()) return;
    auto system = AudioSystem::Current();
    if (!system) return;
    m_generation = system->generation();
    m_voice = system->backend().Start(*c, m_volume, m_loop);
    system->Track(*this, m_voice);
}

void AudioSource::Stop() {
    if (AudioBackend* backend = Backend()) backend->Stop(m_voice);
    m_voice = 0;
}

bool AudioSource::isPlaying() const {
    AudioBackend* backend = Backend();
    return backend && clip() && backend->IsPlaying(m_voice);
}

float AudioSource::time() const {
    return isPlaying() ? Backend()->Position(m_voice) : 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace hall::engine
