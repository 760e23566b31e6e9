#pragma once

namespace hall {

namespace lua {
class State;
}

// Tells the start-up command how to add the "SoundManager", registers the audio source with
// the component factory and adds the audio classes to the Lua binding's registry ("audio").
// The executable calls it once before start-up.
void RegisterAudio();

// What Lua sees of the sound manager, its players, audio sources and clips.
void RegisterAudioLua(lua::State& lua);

}  // namespace hall
