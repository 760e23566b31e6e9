#pragma once

#include <string>
#include <string_view>

namespace hall::engine {

// Case rules of names, paths, URL schemes and settings: only 'A'..'Z' change, so the result
// never depends on a locale and UTF-8 bytes pass through untouched.
std::string ToLower(std::string_view text);

// Equal once 'A'..'Z' are made lower case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace hall::engine
