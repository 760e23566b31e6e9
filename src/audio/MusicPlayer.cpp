/*
 * Starts music tracks and ties their players to the manager's music switch and notifications.
 * Everything after the load happens in a callback, which must look up the manager's state afresh.
 */
#include "audio/MusicPlayer.h"

#include "audio/SoundClipLoader.h"
#include "audio/SoundManager.h"
#include "engine/GameObject.h"

namespace hall {

void MusicPlayer::Play(SoundManager* mgr, const std::string& clipName, float volume, bool loop) {
    if (!mgr) return;
    // The load may complete after the manager is gone, so the callback holds a weak reference and
    // its own copies of the arguments.
    engine::WeakRef<SoundManager> weak = mgr;
    SoundClipLoader::Load(clipName, [weak, clipName, volume, loop](engine::AudioClip& clip) {
        SoundManager* manager = weak.Get();
        if (!manager || manager->IsDestroying()) return;
        // Two requests for one name can both start a load before either has registered a player;
        // the second to complete ends here.
        if (MusicPlayer* known = manager->FindMusicPlayer(clipName)) {
            manager->ResumeMusic(*known, volume, loop);
            return;
        }
        auto* player = manager->gameObject()->AddComponent<MusicPlayer>();
        player->Setup(*manager, clip, volume, loop);
        manager->MusicPlayList()[clipName] = player;
    });
}

void MusicPlayer::Clear() {
    Release(true);
}

void MusicPlayer::Dispose() {
    Release(false);
}

bool MusicPlayer::KindIsOff() const {
    return mgr() && mgr()->isOffMusic;
}

VolumeAction* MusicPlayer::VolumeNotification() const {
    return mgr() ? mgr()->OnMusicVolumeChange.get() : nullptr;
}

SoundAction* MusicPlayer::StopNotification() const {
    return mgr() ? mgr()->OnStopMusic.get() : nullptr;
}

}  // namespace hall
