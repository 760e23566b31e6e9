#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Math.h"

namespace hall::engine {

// A colour with 8-bit channels, as vertices carry it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;

    static Color32 From(Color c) {
        auto channel = [](float v) {
            return static_cast<uint8_t>(
                std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f));
        };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
};

// One vertex of a UI graphic's mesh: a position in the graphic's rectangle (origin at the
// pivot) and a colour.
struct UIVertex {
    Vector3 position;
    Color32 color;
    friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

}  // namespace hall::engine
