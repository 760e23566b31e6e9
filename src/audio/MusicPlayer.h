#pragma once

#include <string>

#include "audio/SoundPlayer.h"

namespace hall {

// One music track: a player component on the sound manager's object, registered under the
// track's name, following the music switch and the music notifications.
class MusicPlayer : public SoundPlayer {
  public:
    const char* TypeName() const override { return "MusicPlayer"; }

    // Loads the bundle `clipName` and, when it holds a clip, makes a player for it, starts it
    // and registers it under `clipName`. A name that has a player by the time its load
    // completes (an earlier load of it finished first) gets no second player: the request is
    // applied to the registered one as a repeated PlayMusic.
    static void Play(SoundManager* mgr, const std::string& clipName, float volume, bool loop);

    // Unsubscribes, destroys the audio source and the player.
    void Clear();
    // Unsubscribes, detaches the clip and destroys the player; the source stays.
    void Dispose();

  protected:
    bool KindIsOff() const override;
    VolumeAction* VolumeNotification() const override;
    SoundAction* StopNotification() const override;
};

}  // namespace hall
