#pragma once

#include <string>

#include "engine/ui/MaskableGraphic.h"

namespace hall::engine {

// A line or block of text drawn in the object's rectangle.
class Text : public MaskableGraphic {
  public:
    const char* TypeName() const override { return "Text"; }

    std::string text;
    int fontSize = 14;
};

}  // namespace hall::engine
