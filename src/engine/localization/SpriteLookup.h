#pragma once

#include <string_view>

namespace hall::engine {

class Sprite;

// The sprite of that asset name (full name or stem, case ignored) in the first loaded bundle
// that has one, or nullptr. Localized images and layout data name their sprites this way.
Sprite* FindLoadedSprite(std::string_view name);

}  // namespace hall::engine
