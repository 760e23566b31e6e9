/*
 * Pointer events and direct calls end in the same two methods, which scale the object through one
 * tween at a time and only while the button is interactable.
 */
#include "widgets/ButtonAnimation.h"

#include "engine/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace hall {

void ButtonAnimation::OnPointerDown(engine::PointerEventData&) {
    PointerDown();
}

void ButtonAnimation::OnPointerUp(engine::PointerEventData&) {
    PointerUp();
}

void ButtonAnimation::PointerDown() {
    if (Interactable()) ScaleTo(scale, time);
}

void ButtonAnimation::PointerUp() {
    if (Interactable()) ScaleTo(1, 0.1f);
}

bool ButtonAnimation::Interactable() {
    if (!btn) btn = GetComponent<engine::Button>();
    engine::Button* button = btn.Get();
    return button && button->interactable;
}

void ButtonAnimation::ScaleTo(float target, float duration) {
    // A quick release arrives while the grow still runs; killing it first keeps two tweens from
    // driving the scale against each other.
    if (engine::Tween* running = curTween.Get()) running->Kill();
    curTween = {};
    engine::Transform* t = transform();
    if (!t) return;
    curTween = engine::TransformTweens::Scale(*t, {target, target, target}, duration).Handle();
}

}  // namespace hall
