#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Asset.h"

namespace hall::engine {

// A decoded image: RGBA, 8 bits a channel, rows from the top.
class Texture2D : public Asset {
  public:
    Texture2D(int width, int height, std::vector<uint8_t> pixels)
        : m_width(width), m_height(height), m_pixels(std::move(pixels)) {}
    const char* TypeName() const override { return "Texture2D"; }
    AssetType assetType() const override { return AssetType::Texture2D; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }

  private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

}  // namespace hall::engine
