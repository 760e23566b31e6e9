#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace hall::engine {

class Texture2D;

// A vertex of a textured triangle: window pixels and texture pixels.
struct DrawVertex {
    Vector2 position;
    Vector2 uv;
    friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

// One thing to draw, in window pixels with the origin at the top left (the back-end's space).
// The texture is held weakly: one unloaded between the layout and the drawing is skipped.
struct DrawItem {
    enum class Kind {
        Rect,       // `dst` filled with `color`
        Frame,      // the outline of `dst`, one pixel wide
        Image,      // `src` (texture pixels, rows from the top) of `texture` stretched over `dst`
        Triangles,  // `count` vertices from `first` of the list's vertices, textured or plain
        Text,       // `text` laid out in `dst`
    };
    Kind kind = Kind::Rect;
    Rect dst;
    Rect src;
    WeakRef<Texture2D> texture;
    const uint8_t* pixels = nullptr;  // the texture's pixel data when listed: new pixels, new picture
    Color color;                      // the tint, alpha included
    bool gray = false;
    bool clipped = false;
    Rect clip;  // window pixels, when `clipped`
    size_t first = 0, count = 0;
    std::string text;
    int fontSize = 0;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

// What one frame draws, back to front.
struct DrawList {
    std::vector<DrawItem> items;
    std::vector<DrawVertex> vertices;
    void Clear() {
        items.clear();
        vertices.clear();
    }
    friend bool operator==(const DrawList&, const DrawList&) = default;
};

}  // namespace hall::engine
