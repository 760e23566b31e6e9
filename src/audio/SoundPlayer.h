#pragma once

#include "audio/SoundNotification.h"
#include "engine/Component.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace hall {

class SoundManager;

// What music and effect players share: the owning manager, the remembered volume, the audio
// source on the same object, and the volume rule and stop handler they subscribe to the
// manager's notifications of their kind.
class SoundPlayer : public engine::Component {
  public:
    SoundManager* mgr() const;
    // The volume asked for last (kept while the kind is switched off).
    float volume = 0;

    // Created on first use on the same object, not playing on load; made again when gone.
    engine::AudioSource* Source();
    void SetLoop(bool loop) { Source()->SetLoop(loop); }
    bool IsPlaying() { return Source()->isPlaying(); }

    // The volume rule: nothing while the kind is off; a volume of 0 or more is used and
    // remembered; a negative one (or not a number) goes back to the remembered volume.
    void OnVolumeChange(float v);
    void OnStop();

    void OnDestroy() override { Unsubscribe(); }

  protected:
    // A new player: its clip, loop flag and volume (silent while the kind is off), subscribed
    // to the notifications of its kind, then started.
    void Setup(SoundManager& manager, engine::AudioClip& clip, float requestedVolume, bool loop);
    void Unsubscribe();
    // Destroys the player (and its source when `withSource`), its clip detached first.
    void Release(bool withSource);

    virtual bool KindIsOff() const = 0;
    virtual VolumeAction* VolumeNotification() const = 0;
    virtual SoundAction* StopNotification() const = 0;

  private:
    engine::WeakRef<SoundManager> m_mgr;
    engine::WeakRef<engine::AudioSource> mSource;
    VolumeAction::Id m_volumeId = 0;
    SoundAction::Id m_stopId = 0;
};

}  // namespace hall
