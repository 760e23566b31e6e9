#pragma once

#include "engine/Math.h"
#include "engine/assets/RectTransform.h"

namespace hall::engine {

// Where rectangle transforms lie on the screen (origin at the bottom left, in pixels). A root
// canvas covers the screen; every other rectangle lies at its anchors in its parent's
// rectangle, moved by its offsets. An object without a rectangle parent is anchored in the
// screen. A root canvas with a reference resolution covers its letterboxed area instead, and
// the offsets below it are in its units (scaled by its scale factor). Transform scale and
// rotation play no part: UI trees of the shell use neither.
class RectTransformUtility {
  public:
    static Rect ScreenRect(const RectTransform& rect);
    // The screen rectangle of `rect` inside a parent whose screen rectangle is known.
    // `scale`: the canvas's scale factor.
    static Rect ScreenRectIn(const RectTransform& rect, Rect parent, float scale = 1);
    // Screen pixels per unit of the offsets of `rect` (its canvas's scale factor).
    static float ScaleOf(const RectTransform& rect);
    // The rectangle inside a parent of `parentSize`, relative to the parent's bottom left.
    static Rect LocalRect(const RectTransform& rect, Vector2 parentSize);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 point);
    static Rect ScreenBounds();
};

}  // namespace hall::engine
