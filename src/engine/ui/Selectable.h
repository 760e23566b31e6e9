#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/CanvasGroup.h"

namespace hall::engine {

// Base of the UI elements the user works with: whether it takes input now (its own flag and
// the canvas groups above it), selection on a press, and the pointer state.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    const char* TypeName() const override { return "Selectable"; }

    // The tints of its graphic by state (the colour transition).
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    ColorBlock colors;
    // The tint of the current state: disabled, else pressed, else highlighted (pointer
    // inside), else normal.
    Color CurrentTint() const;
    // Its own flag, the canvas groups above it, and an active, enabled component.
    bool IsInteractable() const;
    // Makes it the event system's selected object.
    void Select();

    bool isPointerInside() const { return m_pointerInside; }
    bool isPointerDown() const { return m_pointerDown; }
    bool hasSelection() const { return m_selected; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

  protected:
    void OnDisable() override;

  private:
    mutable CanvasGroup::Chain m_groups;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_selected = false;
};

}  // namespace hall::engine
