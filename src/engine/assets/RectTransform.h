#pragma once

#include "engine/Component.h"
#include "engine/LayoutGeneration.h"
#include "engine/Math.h"

namespace hall::engine {

// The rectangle of an object laid out on a canvas: anchors in the parent's rectangle, the
// position of the pivot relative to the anchors, and the size beyond the anchors. The offsets
// are the corners relative to the anchors; setting one moves that corner only.
class RectTransform : public Component {
  public:
    const char* TypeName() const override { return "RectTransform"; }

    // Written through the setters, so that the hit test knows when its rectangles are stale.
    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    Vector2 pivot() const { return m_pivot; }
    void SetAnchorMin(Vector2 value) { Set(m_anchorMin, value); }
    void SetAnchorMax(Vector2 value) { Set(m_anchorMax, value); }
    void SetAnchoredPosition(Vector2 value) { Set(m_anchoredPosition, value); }
    void SetSizeDelta(Vector2 value) { Set(m_sizeDelta, value); }
    void SetPivot(Vector2 value) { Set(m_pivot, value); }

    Vector2 offsetMin() const {
        return {m_anchoredPosition.x - m_sizeDelta.x * m_pivot.x,
                m_anchoredPosition.y - m_sizeDelta.y * m_pivot.y};
    }
    Vector2 offsetMax() const {
        return {m_anchoredPosition.x + m_sizeDelta.x * (1 - m_pivot.x),
                m_anchoredPosition.y + m_sizeDelta.y * (1 - m_pivot.y)};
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
    static void Set(Vector2& field, Vector2 value) {
        if (field == value) return;
        field = value;
        LayoutGeneration::Bump();
    }
    void SetCorners(Vector2 min, Vector2 max) {
        Vector2 size{max.x - min.x, max.y - min.y};
        Set(m_sizeDelta, size);
        Set(m_anchoredPosition, {min.x + size.x * m_pivot.x, min.y + size.y * m_pivot.y});
    }

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100, 100};
    Vector2 m_pivot{0.5f, 0.5f};
};

}  // namespace hall::engine
