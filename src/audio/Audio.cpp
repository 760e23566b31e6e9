/*
 * Registers the audio component types at once, but hands over the Lua classes and the sound
 * manager as functions for their registries to call.
 */
#include "audio/Audio.h"

#include "audio/SoundManager.h"
#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "engine/audio/AudioComponentTypes.h"
#include "lua/Registry.h"

namespace hall {

void RegisterAudio() {
    engine::RegisterAudioComponentTypes();
    lua::Registry::Add("audio", &RegisterAudioLua);
    StartUpCommand::RegisterManager(
        ManagerKeys::Sound, [] { AppFacade::Instance().AddManager<SoundManager>(ManagerKeys::Sound); });
}

}  // namespace hall
