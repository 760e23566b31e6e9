/*
 * Fills a pixel buffer with one colour and encodes it as PNG in memory with stb_image_write, whose
 * functions are compiled in here with static linkage.
 */
#include "engine_assets/TestPng.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <vector>

namespace hall::testing {

std::string MakePng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    std::string out;
    // The context pointer carries the output string into the captureless callback. Rows are width
    // * 4 bytes apart, without padding.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

}  // namespace hall::testing
