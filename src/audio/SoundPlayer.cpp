#include "audio/SoundPlayer.h"

#include "audio/SoundManager.h"
#include "engine/GameObject.h"

namespace hall {

SoundManager* SoundPlayer::mgr() const {
    return m_mgr.Get();
}

engine::AudioSource* SoundPlayer::Source() {
    if (engine::AudioSource* source = mSource.Get(); source && !source->IsDestroying()) return source;
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    mSource = source;
    return source;
}

void SoundPlayer::OnVolumeChange(float v) {
    if (KindIsOff()) return;
    if (v >= 0) {
        Source()->SetVolume(v);
        volume = v;
    } else {
        Source()->SetVolume(volume);
    }
}

void SoundPlayer::OnStop() {
    Source()->Stop();
}

void SoundPlayer::Setup(SoundManager& manager, engine::AudioClip& clip, float requestedVolume, bool loop) {
    m_mgr = &manager;
    engine::AudioSource* source = Source();
    source->SetClip(&clip);
    source->SetLoop(loop);
    source->SetVolume(KindIsOff() ? 0 : requestedVolume);
    volume = requestedVolume;
    // The handlers hold the player weakly: one destroyed without a release never runs.
    engine::WeakRef<SoundPlayer> self = this;
    m_volumeId = VolumeNotification()->Add([self](float v) {
        if (SoundPlayer* p = self.Get()) p->OnVolumeChange(v);
    });
    m_stopId = StopNotification()->Add([self] {
        if (SoundPlayer* p = self.Get()) p->OnStop();
    });
    source->Play();
}

void SoundPlayer::Unsubscribe() {
    if (!m_mgr.Get()) return;
    if (m_volumeId) VolumeNotification()->Remove(m_volumeId);
    if (m_stopId) StopNotification()->Remove(m_stopId);
    m_volumeId = m_stopId = 0;
}

void SoundPlayer::Release(bool withSource) {
    Unsubscribe();
    if (engine::AudioSource* source = mSource.Get()) {
        source->SetClip(nullptr);
        if (withSource) engine::Destroy(source);
    }
    engine::Destroy(this);
}

}  // namespace hall
