#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hall {

// Decodes bytes as UTF-8 into a valid UTF-8 string: each ill-formed subsequence becomes one
// U+FFFD, so text from the native layer or the network never carries broken sequences further.
std::string DecodeUtf8(std::span<const uint8_t> bytes);

}  // namespace hall
