#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace hall::engine {

// The root of a UI tree. A root canvas (one without a canvas above it) covers the screen;
// canvases with a higher sorting order are drawn, and hit, above the others.
class Canvas : public Component {
  public:
    const char* TypeName() const override { return "Canvas"; }

    int sortingOrder = 0;

    bool isRootCanvas() const;
    // The top-most canvas of this object's hierarchy (this one when it is a root canvas).
    Canvas* rootCanvas() const;
    // The canvas that `object` is drawn on: its own or the nearest above it; nullptr when none.
    static Canvas* Of(const GameObject* object);
    // The canvas of the first active object with `tag`, or nullptr.
    static Canvas* FindWithTag(const std::string& tag);
    // The enabled canvases of active objects, in the order they were enabled.
    static std::vector<Canvas*> EnabledCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hall::engine
