// TweenUtil: value tweens of UI elements.
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "ui/TweenUtil.h"

namespace hall {

namespace {

// Sets the start at once, then tweens from there; the tween ends with its element.
template <class Element, class T, class Get, class Set>
TweenUtil::Tween ValueTween(Element* element, T from, T to, float duration, Get get, Set set) {
    // Must precede set(), which dereferences the element.
    if (!element) return {};
    set(*element, from);
    // The tween can outlive the element, so both lambdas hold a weak reference and look it up on
    // each call; a captured raw pointer would dangle once the element is destroyed. Since set()
    // has already run, the getter reports `from` when the tween is made.
    engine::WeakRef<Element> ref(element);
    engine::Tweener<T>& tween = engine::TweenManager::Instance().To<T>(
        [ref, get]() -> T {
            // A getter has to return something even when the element is gone, hence the default
            // value of T; the setter below simply skips its write.
            Element* e = ref.Get();
            return e ? get(*e) : T{};
        },
        [ref, set](T value) {
            if (Element* e = ref.Get()) set(*e, value);
        },
        to, duration);
    tween.SetTarget(element);
    return tween.Handle();
}

}  // namespace

TweenUtil::Tween TweenUtil::ToColor(engine::Graphic* g, engine::Color from, engine::Color to,
                                    float duration) {
    return ValueTween(
        g, from, to, duration, [](engine::Graphic& e) { return e.color; },
        [](engine::Graphic& e, engine::Color c) { e.color = c; });
}

// Reads and writes color.a alone, so a change that other code makes to red, green or blue during
// the fade survives. ToColor writes the whole colour at each step and would overwrite it.
TweenUtil::Tween TweenUtil::ToAlpha(engine::Graphic* g, float from, float to, float duration) {
    return ValueTween(
        g, from, to, duration, [](engine::Graphic& e) { return e.color.a; },
        [](engine::Graphic& e, float a) { e.color.a = a; });
}

TweenUtil::Tween TweenUtil::ToGroupAlpha(engine::CanvasGroup* cg, float from, float to, float duration) {
    return ValueTween(
        cg, from, to, duration, [](engine::CanvasGroup& e) { return e.alpha(); },
        [](engine::CanvasGroup& e, float a) { e.SetAlpha(a); });
}

TweenUtil::Tween TweenUtil::ToImageFillAoumt(engine::Image* img, float from, float to, float duration) {
    return ValueTween(
        img, from, to, duration, [](engine::Image& e) { return e.fillAmount(); },
        [](engine::Image& e, float f) { e.SetFillAmount(f); });
}

// The start value goes through the same SetValue as the animated steps, so the call itself can
// already reach the slider's listeners, before the tween has advanced.
TweenUtil::Tween TweenUtil::ToSlider(engine::Slider* slider, float from, float to, float duration) {
    return ValueTween(
        slider, from, to, duration, [](engine::Slider& e) { return e.value(); },
        [](engine::Slider& e, float v) { e.SetValue(v); });
}

}  // namespace hall
