#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace hall::engine {

// Sound data: 16-bit PCM samples (interleaved), or the encoded bytes of a compressed file
// with the length its description gives.
class AudioClip : public Asset {
  public:
    struct Data {
        int channels = 1;
        int frequency = 44100;
        uint64_t samples = 0;  // per channel
        std::string encoding;  // empty: PCM in `pcm`; else the format of `encoded` ("ogg", ...)
        std::vector<int16_t> pcm;
        std::vector<uint8_t> encoded;
    };

    explicit AudioClip(Data data) : m_data(std::move(data)) {}
    const char* TypeName() const override { return "AudioClip"; }
    AssetType assetType() const override { return AssetType::AudioClip; }

    int channels() const { return m_data.channels; }
    int frequency() const { return m_data.frequency; }
    uint64_t samples() const { return m_data.samples; }
    float length() const {
        return m_data.frequency > 0
                   ? static_cast<float>(m_data.samples) / static_cast<float>(m_data.frequency)
                   : 0;
    }
    const Data& data() const { return m_data; }

    // The payload of an audio entry (docs/bundles.md).
    static std::vector<uint8_t> EncodePayload(const Data& data);
    static std::optional<Data> DecodePayload(std::span<const uint8_t> payload, std::string& error);

  private:
    Data m_data;
};

}  // namespace hall::engine
