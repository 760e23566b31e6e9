/*
 * Plays music and effects by name, reusing registered players and starting a load when none fits.
 * Music has one player per name, effects a list per name, and both maps are created on first
 * access. Players add themselves to these maps when their load completes, so a name can be absent
 * for a while after a play request. Volume changes, switches and stops reach the players through
 * the notifications, not through the maps.
 */
#include "audio/SoundManager.h"

#include <vector>

#include "audio/MusicPlayer.h"
#include "audio/SFXPlayer.h"
#include "audio/SFXPlayerList.h"

namespace hall {

namespace {
// A name shorter than the prefix does not match: compare sets "mus" against "music" and gives a
// nonzero result. An empty prefix matches every name.
bool StartsWith(const std::string& name, const std::string& prefix) {
    return name.compare(0, prefix.size(), prefix) == 0;
}

bool HasClip(SoundPlayer* player) {
    return player && player->Source()->clip();
}
}  // namespace

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

std::map<std::string, engine::WeakRef<MusicPlayer>>& SoundManager::MusicPlayList() {
    if (!mMusicPlayList) mMusicPlayList.emplace();
    return *mMusicPlayList;
}

std::map<std::string, std::shared_ptr<SFXPlayerList>>& SoundManager::SFXPlayList() {
    if (!mSFXPlayList) mSFXPlayList.emplace();
    return *mSFXPlayList;
}

// A player that is being destroyed counts as absent, so PlayMusic loads the track again and the
// new player takes over the map entry.
MusicPlayer* SoundManager::FindMusicPlayer(const std::string& clipName) {
    auto& players = MusicPlayList();
    auto it = players.find(clipName);
    if (it == players.end()) return nullptr;
    MusicPlayer* player = it->second.Get();
    return player && !player->IsDestroying() ? player : nullptr;
}

// A track that is already playing takes the new volume and loop setting without starting over.
void SoundManager::ResumeMusic(MusicPlayer& player, float volume, bool loop) {
    player.OnVolumeChange(volume);
    player.SetLoop(loop);
    if (!player.IsPlaying()) player.Source()->Play();
}

void SoundManager::PlayMusic(const std::string& clipName, float volume, bool loop) {
    if (MusicPlayer* player = FindMusicPlayer(clipName)) {
        ResumeMusic(*player, volume, loop);
        return;
    }
    MusicPlayer::Play(this, clipName, volume, loop);
}

// Tries three ways in turn: restart or refuse at the limit, reuse an idle player, load a new one.
// With a limit of 3 and two players both playing, none is idle and a third is loaded.
void SoundManager::PlaySFX(const std::string& clipName, float volume, bool loop, int maxPlayingCount) {
    auto& lists = SFXPlayList();
    auto it = lists.find(clipName);
    if (it != lists.end() && it->second) {
        SFXPlayerList& players = *it->second;
        SFXPlayer* idle = players.GetIdleSFXPlayer(maxPlayingCount);
        // GetIdleSFXPlayer has just recounted playingCount, so it must run before this test. At a
        // limit of 1 the oldest player starts over with the new settings; at a higher limit the
        // request is dropped.
        if (players.playingCount >= maxPlayingCount) {
            if (SFXPlayer* first = players.First(); first && maxPlayingCount == 1) {
                first->OnVolumeChange(volume);
                first->SetLoop(loop);
                first->Source()->Stop();
                first->Source()->Play();
            }
            return;
        }
        if (idle) {
            idle->OnVolumeChange(volume);
            idle->SetLoop(loop);
            idle->Source()->Play();
            return;
        }
    }
    SFXPlayer::Play(this, clipName, volume, loop);
}

// Both notifications go out while isOffMusic is false, so KindIsOff does not report the music as
// off to a player handling them: 0 is sent before the flag is set, 1 after it is cleared.
// Switching back on sends 1 to every subscriber, not its earlier volume.
void SoundManager::MusicOff(bool value) {
    if (isOffMusic == value) return;
    if (value) {
        OnMusicVolumeChange->Invoke(0);
        isOffMusic = true;
    } else {
        isOffMusic = false;
        OnMusicVolumeChange->Invoke(1);
    }
}

// Keeps the same order of flag and notification as MusicOff.
void SoundManager::SFXOff(bool value) {
    if (isOffSFX == value) return;
    if (value) {
        OnSoundVolumeChange->Invoke(0);
        isOffSFX = true;
    } else {
        isOffSFX = false;
        OnSoundVolumeChange->Invoke(1);
    }
}

void SoundManager::ChangeMusicVolume(float val) {
    OnMusicVolumeChange->Invoke(val);
}

void SoundManager::ChangeSFXVolume(float val) {
    OnSoundVolumeChange->Invoke(val);
}

void SoundManager::Stop() {
    OnStopSound->Invoke();
    OnStopMusic->Invoke();
}

void SoundManager::RemoveWithPrefix(const std::string& prefix) {
    auto& music = MusicPlayList();
    // Names are collected first because erasing an entry inside the range loop would invalidate
    // its iterator.
    std::vector<std::string> names;
    for (auto& [name, player] : music)
        if (StartsWith(name, prefix)) names.push_back(name);
    for (const auto& name : names) {
        if (MusicPlayer* player = music[name].Get()) player->Clear();
        music.erase(name);
    }
    auto& effects = SFXPlayList();
    names.clear();
    for (auto& [name, list] : effects)
        if (StartsWith(name, prefix)) names.push_back(name);
    for (const auto& name : names) {
        // The local shared pointer keeps the list alive while its players are disposed.
        if (auto list = effects[name]) list->Dispose();
        effects.erase(name);
    }
}

void SoundManager::RemoveNullSound() {
    auto& music = MusicPlayList();
    std::vector<std::string> names;
    // An expired reference gives a null player, which HasClip treats as having no clip, so stale
    // entries go too.
    for (auto& [name, player] : music)
        if (!HasClip(player.Get())) names.push_back(name);
    for (const auto& name : names) {
        if (MusicPlayer* player = music[name].Get()) player->Clear();
        music.erase(name);
    }
    auto& effects = SFXPlayList();
    names.clear();
    for (auto& [name, list] : effects) {
        // The inner list must exist before the loop below dereferences it; an absent one marks the
        // name for removal.
        if (!list || !list->list) {
            names.push_back(name);
            continue;
        }
        for (const auto& player : *list->list) {
            // One player without a clip condemns the whole name: of three players with one clip
            // gone, all three are disposed. A list that is present but empty is kept.
            if (!HasClip(player.Get())) {
                names.push_back(name);
                break;
            }
        }
    }
    for (const auto& name : names) {
        if (auto list = effects[name]) list->Dispose();
        effects.erase(name);
    }
}

}  // namespace hall
