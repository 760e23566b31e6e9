#pragma once

#include <string>

#include "engine/ui/MaskableGraphic.h"

namespace hall::engine {

// Where a text lies in its rectangle: rows top, middle, bottom; columns left, centre, right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line or block of text drawn in the object's rectangle, wrapped at its width.
class Text : public MaskableGraphic {
  public:
    const char* TypeName() const override { return "Text"; }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace hall::engine
