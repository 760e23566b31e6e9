#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hall::engine {

// Walks a PNG file's chunk list before it is handed to the decoder, which does not cope with
// every well-formed oddity: the signature, IHDR first, every chunk's length within the file,
// and image data whose first IDAT chunk is not empty. False with the reason otherwise.
bool CheckPngChunks(std::span<const uint8_t> file, std::string& error);

}  // namespace hall::engine
