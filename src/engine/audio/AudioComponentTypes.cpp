/*
 * Enters the audio source and its loop, volume and playOnAwake settings in the component factory.
 */
#include "engine/audio/AudioComponentTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/PropertyField.h"

namespace hall::engine {

void RegisterAudioComponentTypes() {
    // Loop and volume go through the setters, so a new value also reaches a sounding voice and
    // volume is clamped.
    ComponentFactory::Instance()
        .Register<AudioSource>("AudioSource")
        .Custom(PropertyField<AudioSource, bool>(
            "loop", [](const AudioSource& a) { return a.loop(); },
            [](AudioSource& a, bool v) { a.SetLoop(v); }))
        .Custom(PropertyField<AudioSource, float>(
            "volume", [](const AudioSource& a) { return a.volume(); },
            [](AudioSource& a, float v) { a.SetVolume(v); }))
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace hall::engine
