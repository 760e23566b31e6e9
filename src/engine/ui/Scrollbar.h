#pragma once

#include "engine/assets/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace hall::engine {

// The position of a scrolled view from 0 to 1, with the handle's share of the bar (`size`)
// and an optional number of steps; set by code or by dragging along the bar.
class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    const char* TypeName() const override { return "Scrollbar"; }

    float value() const { return m_value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float size() const { return m_size; }
    void SetSize(float value);
    // 0: any value; 2 or more: the value snaps to that many evenly spaced steps.
    int numberOfSteps() const { return m_steps; }
    void SetNumberOfSteps(int steps);

    Direction direction = Direction::LeftToRight;
    UIEvent<float> onValueChanged;

    // The handle: its anchors are kept at its share of the bar, placed by the value along the
    // direction (its offsets are left as they are).
    RectTransform* handleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

  private:
    void Set(float value, bool notify);
    void FollowPointer(const PointerEventData& data);
    void UpdateVisuals();
    WeakRef<RectTransform> m_handleRect;
    float m_value = 0;
    float m_size = 0.2f;
    int m_steps = 0;
};

}  // namespace hall::engine
