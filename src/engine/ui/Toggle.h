#pragma once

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

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

  private:
    void Set(bool value, bool notify);
    void Flip();
    bool m_isOn = true;
};

}  // namespace hall::engine
