#pragma once

#include <string>

#include "audio/SoundPlayer.h"

namespace hall {

// One playing instance of a sound effect: a player component on the sound manager's object,
// in the player list of its effect's name, following the effect switch and notifications.
class SFXPlayer : public SoundPlayer {
  public:
    const char* TypeName() const override { return "SFXPlayer"; }

    // Loads the bundle `clipName` and, when it holds a clip, makes a player for it, starts it
    // and appends it to the effect's player list (made for the first player of a name).
    static void Play(SoundManager* mgr, const std::string& clipName, float volume, bool loop);

    // Unsubscribes, detaches the clip, destroys the source and the player.
    void Dispose();

  protected:
    bool KindIsOff() const override;
    VolumeAction* VolumeNotification() const override;
    SoundAction* StopNotification() const override;
};

}  // namespace hall
