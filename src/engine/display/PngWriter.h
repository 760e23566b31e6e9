#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hall::engine {

// Writes RGBA pixels (rows from the top) as a PNG file.
class PngWriter {
  public:
    static bool Write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                      std::string& error);
};

}  // namespace hall::engine
