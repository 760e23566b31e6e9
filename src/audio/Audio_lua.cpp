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

// Each Doc describes the entry just before it in the chain, so a new entry goes in together with
// its own Doc. Entries bound with a getter alone, such as time and isPlaying, have no setter here,
// while clip, loop and volume write through the source's Set methods. The lambda for samples
// converts the count to double, so the binding deals with a floating-point number whatever integer
// type samples() returns.
void RegisterEngineAudio(lua::State& lua) {
    lua.Class<AudioClip, engine::Object>("AudioClip")
        .Doc("A sound loaded from a bundle.")
        .Property("length", &AudioClip::length)
        .Doc("Duration in seconds.")
        .Property("channels", &AudioClip::channels)
        .Doc("Number of channels.")
        .Property("frequency", &AudioClip::frequency)
        .Doc("Sample rate in hertz.")
        .Property("samples", [](AudioClip& c) { return static_cast<double>(c.samples()); })
        .Doc("Number of samples per channel.");
    lua.Class<AudioSource, engine::Component>("AudioSource")
        .Doc("Plays one clip on its object.")
        .Property("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Doc("The clip it plays (nil for none).")
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Doc("Whether playing starts over at the end.")
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Doc("Volume, 0..1.")
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Doc("Whether it starts playing when the object wakes.")
        .Property("isPlaying", &AudioSource::isPlaying)
        .Doc("Whether it is playing now.")
        .Property("time", &AudioSource::time)
        .Doc("Playing position in seconds.")
        .Method("Play", &AudioSource::Play)
        .Doc("Starts the clip from the beginning.")
        .Method("Stop", &AudioSource::Stop)
        .Doc("Stops playing.");
}

// Scripts subscribe with Add and leave with Remove (which lets go of the function).
template <class N>
void RegisterNotification(lua::State& lua, const char* name) {
    // One template serves both notification types, so a change here reaches VolumeAction and
    // SoundAction alike. Scripts change the subscriptions through AddScript and RemoveScript;
    // sending a notification is not among the entries.
    lua.Class<N>(name)
        .Doc("A notification of the sound manager; scripts subscribe functions to it.")
        .Method("Add",
                [](N& n, lua::LuaCallback f) {
                    // A callback that tests false is dropped without an error, and Count stays as
                    // it was. Remove makes no such test and passes on what it gets.
                    if (f) n.AddScript(std::move(f));
                })
        .Doc("Subscribes a function (called with the notification's arguments).")
        .Method("Remove", [](N& n, lua::LuaCallback f) { return n.RemoveScript(std::move(f)); })
        .Doc("Unsubscribes a function and lets go of it; false when it was not subscribed.")
        .Property("Count", [](N& n) { return static_cast<int>(n.Count()); })
        .Doc("Number of subscribed functions, the shell's own included.");
}

// Binds what music and effect players share, once for each kind; members that one kind alone has
// are added in RegisterSoundManager. The base given to the binding is engine::Component, not
// SoundPlayer, so a shared member reaches scripts by being listed here. The accessors are
// inherited, which makes an expression like &P::mgr a pointer to a member of the base class; the
// lambdas take P& and so keep P as the type. Loop reads the audio source but writes through
// SetLoop, and the volume field is the stored number itself, bound without a call to
// OnVolumeChange.
template <class P>
void RegisterPlayer(lua::State& lua, const char* name) {
    lua.Class<P, engine::Component>(name)
        .Doc("A player component of the sound manager for one sound.")
        .Property("mgr", [](P& p) { return p.mgr(); })
        .Doc("The sound manager it belongs to.")
        .Field("volume", &P::volume)
        .Doc("The volume it was asked to play at (before the switches).")
        .Property("Source", [](P& p) { return p.Source(); })
        .Doc("Its audio source.")
        .Property(
            "Loop", [](P& p) { return p.Source()->loop(); }, [](P& p, bool loop) { p.SetLoop(loop); })
        .Doc("Whether the sound loops.")
        .Property("IsPlaying", [](P& p) { return p.IsPlaying(); })
        .Doc("Whether the sound is playing.")
        .Method("OnVolumeChange", [](P& p, float v) { p.OnVolumeChange(v); })
        .Doc("Applies a new volume to the player.")
        .Method("OnStop", [](P& p) { p.OnStop(); })
        .Doc("Stops the player as the stop notification does.");
}

// Registers the notification and player types before the manager whose methods and properties deal
// with them.
void RegisterSoundManager(lua::State& lua) {
    // With the base named in Class<SoundManager, Manager> below, these two lines complete the
    // chain SoundManager, Manager, Base, engine::Component.
    lua.DeclareBase<Base, engine::Component>();
    lua.DeclareBase<Manager, Base>();
    RegisterNotification<VolumeAction>(lua, "VolumeAction");
    RegisterNotification<SoundAction>(lua, "SoundAction");
    RegisterPlayer<MusicPlayer>(lua, "MusicPlayer");
    RegisterPlayer<SFXPlayer>(lua, "SFXPlayer");
    // Same type and name as in RegisterPlayer; this chain carries what a music player has beyond
    // the shared members.
    lua.Class<MusicPlayer>("MusicPlayer")
        .Method("Clear", &MusicPlayer::Clear)
        .Doc("Unsubscribes and destroys the player and its audio source.")
        .Method("Dispose", &MusicPlayer::Dispose)
        .Doc("Unsubscribes, lets go of the clip and destroys the player (the source stays).");
    // Dispose differs between the kinds: here it passes true to Release and takes the audio source
    // along, as Clear does for music, while the music player's Dispose passes false and leaves the
    // source.
    lua.Class<SFXPlayer>("SFXPlayer")
        .Method("Dispose", &SFXPlayer::Dispose)
        .Doc("Unsubscribes, lets go of the clip and destroys the player and its source.");
    // The methods are bound directly, so a script call takes the same path as a call from C++. The
    // isOffMusic and isOffSFX fields are the bare flags: unlike MusicOff and SFXOff, access to
    // them sends no notification. As those two methods return early when the flag already has the
    // wanted value, switching should go through them. Each read of a notification property builds
    // a new lua::Weak from the pointer the manager holds.
    lua.Class<SoundManager, Manager>("SoundManager")
        .Doc(
            "Music and sound effects, each named by the bundle that holds its clip "
            "(LuaHelper.GetSoundManager()).")
        .Method("PlayMusic", &SoundManager::PlayMusic)
        .Doc(
            "PlayMusic(name, volume, loop): plays the music of bundle `name`, resuming its player when it "
            "has one.")
        .Method("PlaySFX", &SoundManager::PlaySFX)
        .Doc(
            "PlaySFX(name, volume, loop, maxPlayingCount): plays a sound effect, at most maxPlayingCount at "
            "once of that name.")
        .Method("MusicOff", &SoundManager::MusicOff)
        .Doc("Switches the music off (true) or on (false).")
        .Method("SFXOff", &SoundManager::SFXOff)
        .Doc("Switches the sound effects off (true) or on (false).")
        .Method("ChangeMusicVolume", &SoundManager::ChangeMusicVolume)
        .Doc("Sets the music volume of every music player, 0..1.")
        .Method("ChangeSFXVolume", &SoundManager::ChangeSFXVolume)
        .Doc("Sets the volume of every sound effect player, 0..1.")
        .Method("Stop", &SoundManager::Stop)
        .Doc("Stops the effects, then the music; the players stay registered.")
        .Method("RemoveWithPrefix", &SoundManager::RemoveWithPrefix)
        .Doc("Destroys the players of every sound whose name starts with the prefix.")
        .Method("RemoveNullSound", &SoundManager::RemoveNullSound)
        .Doc("Destroys the players whose clip was unloaded.")
        .Field("isOffMusic", &SoundManager::isOffMusic)
        .Doc("Whether the music is switched off.")
        .Field("isOffSFX", &SoundManager::isOffSFX)
        .Doc("Whether the sound effects are switched off.")
        .Property("OnMusicVolumeChange",
                  [](SoundManager& m) { return lua::Weak<VolumeAction>{m.OnMusicVolumeChange}; })
        .Doc("Called with the new volume when the music volume changes.")
        .Property("OnSoundVolumeChange",
                  [](SoundManager& m) { return lua::Weak<VolumeAction>{m.OnSoundVolumeChange}; })
        .Doc("Called with the new volume when the effects' volume changes.")
        .Property("OnStopMusic", [](SoundManager& m) { return lua::Weak<SoundAction>{m.OnStopMusic}; })
        .Doc("Called when the music is stopped.")
        .Property("OnStopSound", [](SoundManager& m) { return lua::Weak<SoundAction>{m.OnStopSound}; })
        .Doc("Called when the sound effects are stopped.");
}

}  // namespace

void RegisterAudioLua(lua::State& lua) {
    // Declared first, so it is destroyed last and spans both registrations.
    lua::StackGuard guard(lua.L(), "RegisterAudioLua");
    RegisterEngineAudio(lua);
    RegisterSoundManager(lua);
}

}  // namespace hall
