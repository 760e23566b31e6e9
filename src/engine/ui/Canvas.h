#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace hall::engine {

// The root of a UI tree. A root canvas (one without a canvas above it) covers the screen;
// canvases with a higher sorting order are drawn, and hit, above the others.
class Canvas : public Component {
  public:
    const char* TypeName() const override { return "Canvas"; }

    int sortingOrder = 0;
    // The size a root canvas is laid out in; (0, 0): the screen's pixels. A canvas with a
    // reference resolution is scaled to fit the screen whole (matching its width or its height,
    // whichever is tighter) and centred, the rest of the screen left as bars.
    Vector2 referenceResolution;

    // Screen pixels per canvas unit of the root canvas above (1 without a reference resolution).
    float scaleFactor() const;
    // Where the root canvas above lies on the screen (origin at the bottom left, in pixels).
    Rect ScreenArea() const;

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
