#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace hall::engine {

// Something drawn on a canvas. Only graphics that are raycast targets are hit by the
// pointer, as in a game engine: an element without one takes no pointer events.
class Graphic : public Component {
  public:
    const char* TypeName() const override { return "Graphic"; }

    Color color;
    bool raycastTarget = true;
};

}  // namespace hall::engine
