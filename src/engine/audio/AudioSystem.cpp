/*
 * Owns one engine's back-end and a list of the voices its sources started. A source starts a voice
 * on backend() and then reports it with Track. OnFrame checks that list, lets the back-end update
 * and puts the silent one in place of a back-end that is lost.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/services/EngineLocal.h"

namespace hall::engine {

namespace {
EngineLocal<AudioSystem>& Systems() {
    static EngineLocal<AudioSystem> systems(Engine::FramePhase::AfterLateUpdate);
    return systems;
}
}  // namespace

AudioSystem::AudioSystem() : m_backend(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

std::shared_ptr<AudioSystem> AudioSystem::Current() {
    return Systems().Get();
}

void AudioSystem::SetMasterVolume(float volume) {
    m_masterVolume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    m_backend->SetMasterVolume(m_masterVolume);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    m_backend = std::move(backend);
    m_backend->SetMasterVolume(m_masterVolume);
    // The SDL and the silent back-end both count voice ids from 1, so an old id could name a new
    // voice. Clearing the list and raising the generation keeps old ids from reaching the new
    // back-end.
    m_voices.clear();
    ++m_generation;
}

bool AudioSystem::UseDevice() {
    std::string error;
    auto device = SdlAudioBackend::Open(error);
    if (!device) {
        PlatformLog::Warning(error + "; sound is off");
        return false;
    }
    SetBackend(std::move(device));
    return true;
}

void AudioSystem::Track(const AudioSource& source, AudioBackend::VoiceId voice) {
    m_voices.push_back({&source, source.clip(), voice});
}

void AudioSystem::OnFrame() {
    std::erase_if(m_voices, [this](const Tracked& t) {
        AudioSource* source = t.source.Get();
        // The last test also drops the entry of a voice that ended or was replaced by another
        // Play.
        if (source && t.clip.Get() && source->clip() == t.clip.Get() && m_backend->IsPlaying(t.voice))
            return false;
        m_backend->Stop(t.voice);
        return true;
    });
    m_backend->Update();
    // Asked after Update, because that is where the SDL back-end notices a stopped device.
    if (m_backend->Lost()) {
        PlatformLog::Warning("the audio device stopped; sound is off");
        SetBackend(nullptr);
    }
}

}  // namespace hall::engine
