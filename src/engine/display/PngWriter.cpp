/*
 * Encodes the picture in memory through stb_image_write, whose implementation the defines build
 * into this source, then puts the bytes on disk. Bad input, encoding and file errors each return
 * false with a message in `error`; success leaves `error` as it was.
 */
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "engine/display/PngWriter.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace hall::engine {

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool PngWriter::Write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                      std::string& error) {
    // The buffer may be larger than needed but not smaller: 2 by 3 pixels need 24 bytes. The cast
    // comes first so that the product is computed as size_t.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no picture to write";
        return false;
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "the picture does not encode as PNG";
        return false;
    }
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closing flushes the buffered bytes, so the test below also catches a failure that
        // write() had not met yet.
        out.close();
        if (!out) {
            error = "cannot write " + path;
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace hall::engine
