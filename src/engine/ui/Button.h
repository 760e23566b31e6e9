#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace hall::engine {

// Raises `onClick` when clicked with the primary button or submitted while selected, as
// long as it is interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    const char* TypeName() const override { return "Button"; }

    UIEvent<> onClick;
    // A click as the user makes it (nothing when not interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
};

}  // namespace hall::engine
