#pragma once

#include "engine/Math.h"
#include "engine/assets/RectTransform.h"

namespace hall::engine {

// Where rectangle transforms lie on the screen (origin at the bottom left, in pixels). A root
// canvas covers the screen; every other rectangle lies at its anchors in its parent's
// rectangle, moved by its offsets. An object without a rectangle parent is anchored in the
// screen. Scale and rotation play no part: UI trees of the shell use neither.
class RectTransformUtility {
  public:
    static Rect ScreenRect(const RectTransform& rect);
    // The screen rectangle of `rect` inside a parent whose screen rectangle is known.
    static Rect ScreenRectIn(const RectTransform& rect, Rect parent);
    // The rectangle inside a parent of `parentSize`, relative to the parent's bottom left.
    static Rect LocalRect(const RectTransform& rect, Vector2 parentSize);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 point);
    static Rect ScreenBounds();
};

}  // namespace hall::engine
