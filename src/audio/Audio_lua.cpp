// What Lua sees of the audio: the sound manager with its notifications and players, and the
// engine's audio sources and clips.
#include "audio/Audio.h"
#include "audio/MusicPlayer.h"
#include "audio/SFXPlayer.h"
#include "audio/SFXPlayerList.h"
#include "audio/SoundManager.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "lua/Binding.h"

namespace hall {

namespace {

using engine::AudioClip;
using engine::AudioSource;

void RegisterEngineAudio(lua::State& lua) {
    lua.Class<AudioClip, engine::Object>("AudioClip")
        .Property("length", &AudioClip::length)
        .Property("channels", &AudioClip::channels)
        .Property("frequency", &AudioClip::frequency)
        .Property("samples", [](AudioClip& c) { return static_cast<double>(c.samples()); });
    lua.Class<AudioSource, engine::Component>("AudioSource")
        .Property("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("time", &AudioSource::time)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

// Scripts subscribe with Add and leave with Remove (which lets go of the function).
template <class N>
void RegisterNotification(lua::State& lua, const char* name) {
    lua.Class<N>(name)
        .Method("Add",
                [](N& n, lua::LuaCallback f) {
                    if (f) n.AddScript(std::move(f));
                })
        .Method("Remove", [](N& n, lua::LuaCallback f) { return n.RemoveScript(std::move(f)); })
        .Property("Count", [](N& n) { return static_cast<int>(n.Count()); });
}

template <class P>
void RegisterPlayer(lua::State& lua, const char* name) {
    lua.Class<P, engine::Component>(name)
        .Property("mgr", [](P& p) { return p.mgr(); })
        .Field("volume", &P::volume)
        .Property("Source", [](P& p) { return p.Source(); })
        .Property(
            "Loop", [](P& p) { return p.Source()->loop(); }, [](P& p, bool loop) { p.SetLoop(loop); })
        .Property("IsPlaying", [](P& p) { return p.IsPlaying(); })
        .Method("OnVolumeChange", [](P& p, float v) { p.OnVolumeChange(v); })
        .Method("OnStop", [](P& p) { p.OnStop(); });
}

void RegisterSoundManager(lua::State& lua) {
    lua.DeclareBase<Base, engine::Component>();
    lua.DeclareBase<Manager, Base>();
    RegisterNotification<VolumeAction>(lua, "VolumeAction");
    RegisterNotification<SoundAction>(lua, "SoundAction");
    RegisterPlayer<MusicPlayer>(lua, "MusicPlayer");
    RegisterPlayer<SFXPlayer>(lua, "SFXPlayer");
    lua.Class<MusicPlayer>("MusicPlayer")
        .Method("Clear", &MusicPlayer::Clear)
        .Method("Dispose", &MusicPlayer::Dispose);
    lua.Class<SFXPlayer>("SFXPlayer").Method("Dispose", &SFXPlayer::Dispose);
    lua.Class<SoundManager, Manager>("SoundManager")
        .Method("PlayMusic", &SoundManager::PlayMusic)
        .Method("PlaySFX", &SoundManager::PlaySFX)
        .Method("MusicOff", &SoundManager::MusicOff)
        .Method("SFXOff", &SoundManager::SFXOff)
        .Method("ChangeMusicVolume", &SoundManager::ChangeMusicVolume)
        .Method("ChangeSFXVolume", &SoundManager::ChangeSFXVolume)
        .Method("Stop", &SoundManager::Stop)
        .Method("RemoveWithPrefix", &SoundManager::RemoveWithPrefix)
        .Method("RemoveNullSound", &SoundManager::RemoveNullSound)
        .Field("isOffMusic", &SoundManager::isOffMusic)
        .Field("isOffSFX", &SoundManager::isOffSFX)
        .Property("OnMusicVolumeChange",
                  [](SoundManager& m) { return lua::Weak<VolumeAction>{m.OnMusicVolumeChange}; })
        .Property("OnSoundVolumeChange",
                  [](SoundManager& m) { return lua::Weak<VolumeAction>{m.OnSoundVolumeChange}; })
        .Property("OnStopMusic", [](SoundManager& m) { return lua::Weak<SoundAction>{m.OnStopMusic}; })
        .Property("OnStopSound", [](SoundManager& m) { return lua::Weak<SoundAction>{m.OnStopSound}; });
}

}  // namespace

void RegisterAudioLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterAudioLua");
    RegisterEngineAudio(lua);
    RegisterSoundManager(lua);
}

}  // namespace hall
