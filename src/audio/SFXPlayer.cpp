/*
 * Makes effect players and ties them to the manager's effect switch and notifications. Unlike
 * music, each completed load adds another player, even when the name already has some.
 */
#include "audio/SFXPlayer.h"

#include "audio/SFXPlayerList.h"
#include "audio/SoundClipLoader.h"
#include "audio/SoundManager.h"
#include "engine/GameObject.h"

namespace hall {

void SFXPlayer::Play(SoundManager* mgr, const std::string& clipName, float volume, bool loop) {
    if (!mgr) return;
    engine::WeakRef<SoundManager> weak = mgr;
    // The callback captures copies and a weak reference, since the manager may be gone or on its
    // way out when the clip arrives.
    SoundClipLoader::Load(clipName, [weak, clipName, volume, loop](engine::AudioClip& clip) {
        SoundManager* manager = weak.Get();
        if (!manager || manager->IsDestroying()) return;
        auto* player = manager->gameObject()->AddComponent<SFXPlayer>();
        player->Setup(*manager, clip, volume, loop);
        auto& lists = manager->SFXPlayList();
        auto it = lists.find(clipName);
        // The list is looked up after the load, because it may have been made or removed
        // meanwhile. An entry with a null list is replaced like a missing one.
        if (it != lists.end() && it->second)
            it->second->Append(player);
        else
            lists[clipName] = std::make_shared<SFXPlayerList>(clipName, player);
    });
}

void SFXPlayer::Dispose() {
    Release(true);
}

bool SFXPlayer::KindIsOff() const {
    return mgr() && mgr()->isOffSFX;
}

VolumeAction* SFXPlayer::VolumeNotification() const {
    return mgr() ? mgr()->OnSoundVolumeChange.get() : nullptr;
}

SoundAction* SFXPlayer::StopNotification() const {
    return mgr() ? mgr()->OnStopSound.get() : nullptr;
}

}  // namespace hall
