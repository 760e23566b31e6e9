#pragma once

#include <functional>
#include <utility>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace hall::engine {

// Arithmetic of the value kinds a tween animates.
namespace tweenmath {
inline float Add(float a, float b) {
    return a + b;
}
inline float Sub(float a, float b) {
    return a - b;
}
inline float Scale(float a, float f) {
    return a * f;
}
inline Vector2 Add(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 Sub(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 Scale(Vector2 a, float f) {
    return {a.x * f, a.y * f};
}
inline Vector3 Add(Vector3 a, Vector3 b) {
    return a + b;
}
inline Vector3 Sub(Vector3 a, Vector3 b) {
    return a - b;
}
inline Vector3 Scale(Vector3 a, float f) {
    return a * f;
}
inline Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color Sub(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color Scale(Color a, float f) {
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}
}  // namespace tweenmath

// A tween of one value (float, Vector2, Vector3 or Color) read through a getter when the tween
// starts and written through a setter whenever it moves. Made by TweenManager::To.
template <class T>
class Tweener : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    const T& StartValue() const { return m_start; }
    const T& EndValue() const { return m_end; }

    // Sets what the tween animates; TweenManager::To does this for a new tween.
    void Setup(Getter getter, Setter setter, T end, float duration) {
        m_getter = std::move(getter);
        m_setter = std::move(setter);
        m_givenEnd = end;
        SetDurationValue(duration);
    }

  protected:
    Tweener() = default;

    // Lets a derived tween choose its real end once the start is known (rotations).
    virtual T EndFor(const T& /*start*/, const T& end) const { return end; }

    void Startup() override {
        m_start = m_getter ? m_getter() : T{};
        m_end = EndFor(m_start, m_givenEnd);
        m_change = tweenmath::Sub(m_end, m_start);
    }

    void Apply(int loop, double /*fromFraction*/, double toFraction, bool /*fromStart*/) override {
        float f = EasedFraction(toFraction);
        if (GetLoopType() == LoopType::Incremental) f += static_cast<float>(loop);
        if (m_setter) m_setter(tweenmath::Add(m_start, tweenmath::Scale(m_change, f)));
    }

    void Clear() override {
        Tween::Clear();
        m_getter = nullptr;
        m_setter = nullptr;
        m_start = m_end = m_givenEnd = m_change = T{};
    }

  private:
    friend class TweenManager;

    // What each frame writes with first.
    Setter m_setter;
    T m_start{};
    T m_change{};
    Getter m_getter;
    T m_givenEnd{};
    T m_end{};
};

}  // namespace hall::engine
