#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "audio/SoundNotification.h"
#include "core/Base.h"
#include "engine/Object.h"

namespace hall {

class MusicPlayer;
class SFXPlayerList;

// Music and sound effects for the scripts and the UI's click sound. A sound is named by the
// bundle holding its clip; each music name has one player, each effect name a list of them.
// Players stay registered after they finish and are reused until a release by prefix or for
// an unloaded clip. Registered under "SoundManager" on "Main"; does nothing on its own.
class SoundManager : public Manager {
  public:
    SoundManager();
    ~SoundManager() override;
    const char* TypeName() const override { return "SoundManager"; }

    bool isOffMusic = false;
    bool isOffSFX = false;

    void PlayMusic(const std::string& clipName, float volume, bool loop);
    void PlaySFX(const std::string& clipName, float volume, bool loop, int maxPlayingCount);
    void MusicOff(bool value);
    void SFXOff(bool value);
    void ChangeMusicVolume(float val);
    void ChangeSFXVolume(float val);
    // Effects first, then music; players stay registered.
    void Stop();
    void RemoveWithPrefix(const std::string& prefix);
    void RemoveNullSound();

    // The maps, created on first use.
    std::map<std::string, engine::WeakRef<MusicPlayer>>& MusicPlayList();
    std::map<std::string, std::shared_ptr<SFXPlayerList>>& SFXPlayList();
    // The live music player of a name, or nullptr.
    MusicPlayer* FindMusicPlayer(const std::string& clipName);
    // PlayMusic of a name that has a player: the volume rule, the loop flag, and a start when
    // it does not play (a playing track goes on).
    void ResumeMusic(MusicPlayer& player, float volume, bool loop);

    // Shared so that scripts can hold them weakly; they live as long as the manager.
    std::shared_ptr<VolumeAction> OnMusicVolumeChange = std::make_shared<VolumeAction>();
    std::shared_ptr<VolumeAction> OnSoundVolumeChange = std::make_shared<VolumeAction>();
    std::shared_ptr<SoundAction> OnStopMusic = std::make_shared<SoundAction>();
    std::shared_ptr<SoundAction> OnStopSound = std::make_shared<SoundAction>();

  private:
    std::optional<std::map<std::string, engine::WeakRef<MusicPlayer>>> mMusicPlayList;
    std::optional<std::map<std::string, std::shared_ptr<SFXPlayerList>>> mSFXPlayList;
};

}  // namespace hall
