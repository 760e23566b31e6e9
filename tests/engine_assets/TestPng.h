#pragma once

#include <cstdint>
#include <string>

namespace hall::testing {

// PNG file bytes of a one-colour RGBA image.
std::string MakePng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

}  // namespace hall::testing
