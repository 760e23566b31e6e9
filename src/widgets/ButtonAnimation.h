#pragma once

#include "engine/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"

namespace hall {

// Grows the object while its button is held and shrinks it back on release.
class ButtonAnimation : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
  public:
    const char* TypeName() const override { return "ButtonAnimation"; }

    float scale = 1.2f;
    float time = 0.2f;
    engine::TweenHandle curTween;
    engine::WeakRef<engine::Button> btn;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    // The same as a pointer press and release, for the scripts.
    void PointerDown();
    void PointerUp();

  private:
    // Without a button there is nothing to be interactable, so nothing moves.
    bool Interactable();
    void ScaleTo(float target, float duration);
};

}  // namespace hall
