#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Asset.h"

namespace hall::engine {

// A decoded image: RGBA, 8 bits a channel, rows from the top.
class Texture2D : public Asset {
  public:
    // Images larger than this are refused before decoding: a damaged or hostile header must not
    // make the decoder allocate gigabytes.
    static constexpr int kMaxSide = 8192;

    Texture2D(int width, int height, std::vector<uint8_t> pixels)
        : m_width(width), m_height(height), m_pixels(std::move(pixels)) {}
    // A blank texture, transparent black.
    Texture2D(int width, int height);
    const char* TypeName() const override { return "Texture2D"; }
    AssetType assetType() const override { return AssetType::Texture2D; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }

    // Reinitialises the texture at the new size, transparent black; false (and unchanged) for a
    // negative size or one past kMaxSide.
    bool Resize(int width, int height);
    // Takes the size and pixels of encoded image data (PNG, as bundles hold it); false, and the
    // texture unchanged, when the data does not decode.
    bool LoadImage(std::span<const uint8_t> data);

  private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

}  // namespace hall::engine
