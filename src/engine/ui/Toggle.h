#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace hall::engine {

// An on/off switch: a click or a submit flips it; `onValueChanged` reports every change.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    const char* TypeName() const override { return "Toggle"; }

    bool isOn() const { return m_isOn; }
    // Raises `onValueChanged` when the state changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    UIEvent<bool> onValueChanged;
    // The mark shown while the toggle is on (drawn only then; it stays a raycast target).
    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* graphic) { m_graphic = graphic; }

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

  private:
    void Set(bool value, bool notify);
    void Flip();
    bool m_isOn = true;
    WeakRef<Graphic> m_graphic;
};

}  // namespace hall::engine
