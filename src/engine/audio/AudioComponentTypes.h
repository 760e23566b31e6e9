#pragma once

namespace hall::engine {

// Registers the audio source with the component factory (loop, volume, playOnAwake; clips
// are set by code, templates hold no asset references). Safe to call again.
void RegisterAudioComponentTypes();

}  // namespace hall::engine
