#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace hall::engine {

// The rectangle of an object laid out on a canvas: anchors in the parent's rectangle, the
// position of the pivot relative to the anchors, and the size beyond the anchors. The offsets
// are the corners relative to the anchors; setting one moves that corner only.
class RectTransform : public Component {
  public:
    const char* TypeName() const override { return "RectTransform"; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    Vector2 offsetMin() const {
        return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
    }
    Vector2 offsetMax() const {
        return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
                anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
    }
    void SetOffsetMin(Vector2 value) {
        Vector2 max = offsetMax();
        SetCorners(value, max);
    }
    void SetOffsetMax(Vector2 value) {
        Vector2 min = offsetMin();
        SetCorners(min, value);
    }

  private:
    void SetCorners(Vector2 min, Vector2 max) {
        sizeDelta = {max.x - min.x, max.y - min.y};
        anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
    }
};

}  // namespace hall::engine
