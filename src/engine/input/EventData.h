#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace hall::engine {

enum class PointerButton { Left, Right, Middle };
enum class MoveDirection { Left, Up, Right, Down, None };

// What every input event carries: the selection at the time and whether a handler used it.
struct BaseEventData {
    WeakRef<GameObject> selectedObject;
    bool used = false;
    void Use() { used = true; }
};

// One pointer (the mouse or one touch) as handlers see it. Screen points have their origin at
// the bottom left of the screen, in pixels.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where the pointer went down
    Vector2 scrollDelta;
    bool dragging = false;
    bool useDragThreshold = true;  // a handler of the potential drag may clear it
    bool eligibleForClick = false;
    WeakRef<GameObject> pointerEnter;     // the object under the pointer
    WeakRef<GameObject> pointerPress;     // the object that took the press (down or click handler)
    WeakRef<GameObject> rawPointerPress;  // the object hit when the pointer went down
    WeakRef<GameObject> pointerDrag;      // the object that takes the drag
};

// A navigation move (arrow keys, a pad).
struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

}  // namespace hall::engine
