#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/EventData.h"

namespace hall::engine {

// Turns pointer, navigation and text input into events for UI objects, as a game engine's
// event system does: the hit object and its ancestors get pointer down, up, click, enter,
// exit, drag and drop, scroll; the selected object gets select, deselect, the per-frame
// selected update, move, submit, cancel and text. Input from the platform or a test is
// queued and handled in order at the start of the next frame's update (after Start and the
// fixed steps); an exception of one handler is reported as a callback error of that frame and
// the next input is handled. One per engine. Main thread only.
class EventSystem {
  public:
    static std::shared_ptr<EventSystem> Current();

    void PointerDown(Vector2 position, int pointerId = 0, PointerButton button = PointerButton::Left);
    void PointerMove(Vector2 position, int pointerId = 0);
    void PointerUp(Vector2 position, int pointerId = 0, PointerButton button = PointerButton::Left);
    // Down and up at one point.
    void Click(Vector2 position, int pointerId = 0);
    void Scroll(Vector2 position, Vector2 delta, int pointerId = 0);
    void Move(MoveDirection direction);
    void Submit();
    void Cancel();
    void TextInput(std::string text);
    size_t PendingCount() const { return m_queue.size(); }

    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    // Deselects the current object and selects `selected` (nullptr: nothing), at once.
    void SetSelectedGameObject(GameObject* selected);
    // The object under the pointer, or nullptr.
    GameObject* PointerEnterObject(int pointerId = 0) const;

    // How far (pixels) a pressed pointer moves before a drag begins.
    float pixelDragThreshold = 10;

    void OnFrame();

  private:
    enum class Kind { Down, Move, Up, Scroll, NavMove, Submit, Cancel, Text };
    struct Input {
        Kind kind;
        int pointerId = 0;
        PointerButton button = PointerButton::Left;
        Vector2 position;
        Vector2 delta;
        MoveDirection direction = MoveDirection::None;
        std::string text;
    };
    struct Pointer {
        PointerEventData data;
        std::vector<WeakRef<GameObject>> hovered;  // the entered objects, lowest first
        bool pressed = false;
        bool seen = false;
    };

    void Handle(const Input& input);
    Pointer& PointerOf(int id);
    void MoveTo(Pointer& p, Vector2 position);
    void UpdateHover(Pointer& p, GameObject* hit);
    void HandleDown(Pointer& p, const Input& input);
    void HandleDrag(Pointer& p);
    void HandleUp(Pointer& p, const Input& input);
    template <class D>
    void Prepare(D& data) const;

    std::deque<Input> m_queue;
    std::map<int, Pointer> m_pointers;
    WeakRef<GameObject> m_selected;
    bool m_selecting = false;
};

}  // namespace hall::engine
