/*
 * Keeps a texture's size and its pixel buffer in step, whether blanked by Resize or replaced by a
 * decoded PNG.
 */
#include "engine/assets/Texture2D.h"

#include <stdexcept>
#include <string>

#include "engine/assets/AssetDecoder.h"

namespace hall::engine {

namespace {

bool ValidSize(int width, int height) {
    return width >= 0 && height >= 0 && width <= Texture2D::kMaxSide && height <= Texture2D::kMaxSide;
}

}  // namespace

Texture2D::Texture2D(int width, int height) : m_width(0), m_height(0) {
    if (!Resize(width, height))
        throw std::invalid_argument("a texture of " + std::to_string(width) + "x" + std::to_string(height));
}

bool Texture2D::Resize(int width, int height) {
    if (!ValidSize(width, height)) return false;
    m_width = width;
    m_height = height;
    // Four bytes a pixel, so 2 by 3 takes 24; a zero side gives an empty buffer.
    m_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> data) {
    std::string error;
    // Decoding into a separate texture leaves this one untouched on failure.
    auto decoded = DecodePng(data, error);
    if (!decoded) return false;
    m_width = decoded->m_width;
    m_height = decoded->m_height;
    m_pixels = std::move(decoded->m_pixels);
    return true;
}

}  // namespace hall::engine
