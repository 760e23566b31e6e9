/*
 * Feeds an SDL device from a PcmMixer and keeps the main thread's table of voices. Start turns the
 * clip into cached samples and gets a voice from the mixer that both sides share; the device
 * thread comes in through Callback and Mix. Update forgets ended voices and the samples of dead
 * clips, and notices when the device has stopped.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/VorbisDecoder.h"

namespace hall::engine {

namespace {
// Packs both parts of the id into one number: index 3 with generation 2 gives 0x300000002, so the
// same index with another generation has another key.
uint64_t Key(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // From here on a failed return destroys this object, and its destructor undoes
    // SDL_InitSubSystem. The return above happens before there is anything to undo.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    // The raw pointer stays good after the return, since only the unique_ptr moves and not the
    // object.
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // The mixer produces floats at whatever rate and channel count the device takes.
    backend->m_device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (backend->m_device == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    // The device is opened paused: its callback does not run before this.
    backend->m_mixer.SetDeviceFormat(have.freq, have.channels);
    SDL_PauseAudioDevice(backend->m_device, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend() : m_mixer(48000, 2) {}

// The device is closed in the body because its callback uses m_mixer, which is destroyed only
// after the body has run.
SdlAudioBackend::~SdlAudioBackend() {
    if (m_device != 0) SDL_CloseAudioDevice(m_device);  // waits for a callback under way
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // For example, 8192 bytes are 2048 floats, which on two channels make 1024 frames.
    size_t frames =
        static_cast<size_t>(bytes) / sizeof(float) / static_cast<size_t>(backend->m_mixer.deviceChannels());
    backend->m_mixer.Mix(out, frames);
}

std::shared_ptr<const PcmSamples> SdlAudioBackend::SamplesOf(const AudioClip& clip) {
    // For a new clip this adds an empty entry, whose null samples lead on to the decoding below.
    auto& cached = m_samples[Key(clip.Id())];
    if (cached.samples && cached.clip == clip.Id()) return cached.samples;
    auto samples = std::make_shared<PcmSamples>();
    const AudioClip::Data& data = clip.data();
    // These figures from the clip stay when decoding fails, so the voice is silent but runs for
    // the clip's stated length.
    samples->channels = data.channels;
    samples->frequency = data.frequency;
    samples->frames = data.samples;
    if (data.encoding.empty()) {
        samples->pcm = data.pcm;
    } else if (data.encoding == "ogg") {
        // Decoded once, on the main thread, the first time the clip plays on the device.
        DecodedSound sound;
        std::string error;
        if (DecodeVorbis(data.encoded, sound, error)) {
            samples->channels = sound.channels;
            samples->frequency = sound.frequency;
            samples->frames = sound.frames;
            samples->pcm = std::move(sound.pcm);
        } else {
            PlatformLog::Warning("audio clip '" + clip.GetName() + "': " + error + "; it plays silently");
        }
    } else {
        PlatformLog::Warning("audio clip '" + clip.GetName() + "': no decoder for '" + data.encoding +
                             "'; it plays silently");
    }
    cached = {clip.Id(), samples};
    return samples;
}

AudioBackend::VoiceId SdlAudioBackend::Start(const AudioClip& clip, float volume, bool loop) {
    VoiceId id = ++m_next;
    m_voices[id] = m_mixer.Start(SamplesOf(clip), volume, loop);
    return id;
}

const PcmMixer::Voice* SdlAudioBackend::Find(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : it->second.get();
}

void SdlAudioBackend::Stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    // The mixer holds its own reference to the voice and would play on if the entry were only
    // erased.
    it->second->stopRequested.store(true);
    m_voices.erase(it);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end()) it->second->volume.store(volume);
}

void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end()) it->second->loop.store(loop);
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    const PcmMixer::Voice* v = Find(voice);
    return v && !v->ended.load();
}

float SdlAudioBackend::Position(VoiceId voice) const {
    const PcmMixer::Voice* v = Find(voice);
    if (!v || v->ended.load() || v->samples->frequency <= 0) return 0;
    // The position counts clip frames, so the clip's rate applies and not the device's: 22050
    // frames at 44100 Hz are 0.5 seconds.
    return static_cast<float>(v->position.load() / v->samples->frequency);
}

float SdlAudioBackend::Volume(VoiceId voice) const {
    const PcmMixer::Voice* v = Find(voice);
    return v ? v->volume.load() : 0;
}

void SdlAudioBackend::Update() {
    std::erase_if(m_voices, [](const auto& entry) { return entry.second->ended.load(); });
    // A voice has its own reference to its samples, so dropping the cache entry does not pull them
    // from under the mixer.
    std::erase_if(m_samples, [](const auto& entry) { return !Object::IsAlive(entry.second.clip); });
    if (!m_lost && SDL_GetAudioDeviceStatus(m_device) != SDL_AUDIO_PLAYING) m_lost = true;
}

}  // namespace hall::engine
