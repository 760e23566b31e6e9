#pragma once

#include "engine/assets/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace hall::engine {

// A value between a minimum and a maximum, set by code or by pressing and dragging along the
// slider's rectangle; `onValueChanged` reports every change.
class Slider : public Selectable,
               public IDragHandler,
               public IInitializePotentialDragHandler,
               public IMoveHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    const char* TypeName() const override { return "Slider"; }

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    bool wholeNumbers() const { return m_wholeNumbers; }
    // Changing the range or rounding keeps the value inside it (and reports a change).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float value() const { return m_value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    Direction direction = Direction::LeftToRight;
    UIEvent<float> onValueChanged;

    // The rectangle that shows the value: its anchors are kept from the start edge to the
    // value's place along the direction (its offsets are left as they are).
    RectTransform* fillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnMove(AxisEventData& data) override;

  private:
    void Set(float value, bool notify);
    void FollowPointer(const PointerEventData& data);
    void UpdateVisuals();
    WeakRef<RectTransform> m_fillRect;
    float m_min = 0;
    float m_max = 1;
    bool m_wholeNumbers = false;
    float m_value = 0;
};

}  // namespace hall::engine
