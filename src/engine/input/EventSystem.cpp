/*
 * Pointer, navigation and text input only joins a queue when it arrives; OnFrame drains that queue
 * in order and turns each entry into handler calls through ExecuteEvents. Each pointer input first
 * updates the pointer's position and hover by a raycast, and the press, drag and release steps
 * then work from that fresh hit. What a press leaves in the per-pointer record decides whether
 * later input becomes a drag, a click or a drop. Navigation and text go to the selected object
 * instead, which a press outside it clears. Objects are held through weak handles between calls
 * because a handler may destroy them.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/UiRaycaster.h"
#include "engine/services/EngineLocal.h"

namespace hall::engine {

namespace {

// A function-local static is built on first use, so callers do not depend on the initialization
// order of other source files.
EngineLocal<EventSystem>& Systems() {
    static EngineLocal<EventSystem> systems(Engine::FramePhase::BeforeUpdate);
    return systems;
}

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Vector2 DirectionVector(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Down:
            return {0, -1};
        case MoveDirection::None:
            break;
    }
    return {};
}

// Lowest object first, root last; a null start gives an empty list, which UpdateHover reads as
// leaving everything.
std::vector<GameObject*> Chain(GameObject* lowest) {
    std::vector<GameObject*> out;
    for (Transform* t = lowest ? lowest->transform() : nullptr; t; t = t->parent())
        out.push_back(t->gameObject());
    return out;
}

}  // namespace

std::shared_ptr<EventSystem> EventSystem::Current() {
    return Systems().Get();
}

void EventSystem::PointerDown(Vector2 position, int pointerId, PointerButton button) {
    m_queue.push_back({Kind::Down, pointerId, button, position});
}
void EventSystem::PointerMove(Vector2 position, int pointerId) {
    m_queue.push_back({Kind::Move, pointerId, PointerButton::Left, position});
}
void EventSystem::PointerUp(Vector2 position, int pointerId, PointerButton button) {
    m_queue.push_back({Kind::Up, pointerId, button, position});
}
// Adds two queue entries, so PendingCount grows by two, and hover is worked out anew for each
// half.
void EventSystem::Click(Vector2 position, int pointerId) {
    PointerDown(position, pointerId);
    PointerUp(position, pointerId);
}
void EventSystem::Scroll(Vector2 position, Vector2 delta, int pointerId) {
    m_queue.push_back({Kind::Scroll, pointerId, PointerButton::Left, position, delta});
}
void EventSystem::Move(MoveDirection direction) {
    Input input{Kind::NavMove};
    input.direction = direction;
    m_queue.push_back(input);
}
void EventSystem::Submit() {
    m_queue.push_back({Kind::Submit});
}
void EventSystem::Cancel() {
    m_queue.push_back({Kind::Cancel});
}
void EventSystem::TextInput(std::string text) {
    Input input{Kind::Text};
    input.text = std::move(text);
    m_queue.push_back(std::move(input));
}

// Answers from the last handled input of this pointer without a new raycast, so queued moves do
// not show yet. The lookup uses find so that asking about an unknown id creates no pointer.
GameObject* EventSystem::PointerEnterObject(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : it->second.data.pointerEnter.Get();
}

// Pointer data is reused from event to event, so without this a handler would see the used flag
// and selection of an earlier one.
template <class D>
void EventSystem::Prepare(D& data) const {
    data.selectedObject = m_selected;
    data.used = false;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // A select or deselect handler that tries to change the selection lands here and is refused,
    // which keeps the two notifications from nesting.
    if (m_selecting) {
        PlatformLog::Error("The selection cannot change while it is changing");
        return;
    }
    if (selected == m_selected.Get()) return;
    WeakRef<GameObject> next = selected;  // a deselect handler may destroy it
    m_selecting = true;
    // The destructor clears the flag even when a handler throws; otherwise every later selection
    // change would be refused.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_selecting};
    BaseEventData data;
    Prepare(data);
    ExecuteEvents::Execute<IDeselectHandler>(m_selected.Get(), data, &IDeselectHandler::OnDeselect);
    // Switched between the two calls: OnDeselect still sees the old object as selected, OnSelect
    // already sees the new one.
    m_selected = next;
    Prepare(data);
    ExecuteEvents::Execute<ISelectHandler>(next.Get(), data, &ISelectHandler::OnSelect);
}

void EventSystem::OnFrame() {
    Engine* engine = Engine::TryCurrent();
    auto report = [engine] {
        if (engine) engine->ReportCallbackError("EventSystem", std::current_exception());
    };
    // Input that handlers queue now waits for the next frame.
    for (size_t count = m_queue.size(); count > 0 && !m_queue.empty(); --count) {
        // Taken off the queue before handling, so an input whose handler throws is not replayed
        // and handlers may append freely. With three entries waiting and the first one's handler
        // adding a fourth, this pass handles three and leaves one.
        Input input = std::move(m_queue.front());
        m_queue.pop_front();
        try {
            Handle(input);
        } catch (...) {
            report();
        }
    }
    // Read after the queue is drained, so an object selected by this frame's input gets its first
    // update in the same frame.
    if (GameObject* selected = m_selected.Get()) {
        BaseEventData data;
        Prepare(data);
        try {
            ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data,
                                                           &IUpdateSelectedHandler::OnUpdateSelected);
        } catch (...) {
            report();
        }
    }
}

// The first use of an id creates its record. References into a std::map survive later insertions,
// so callers can hold the result while handlers run.
EventSystem::Pointer& EventSystem::PointerOf(int id) {
    Pointer& p = m_pointers[id];
    p.data.pointerId = id;
    return p;
}

void EventSystem::Handle(const Input& input) {
    GameObject* selected = m_selected.Get();
    switch (input.kind) {
        case Kind::Down: {
            Pointer& p = PointerOf(input.pointerId);
            // Set before MoveTo, so enter and exit handlers triggered by the press already see its
            // button.
            p.data.button = input.button;
            MoveTo(p, input.position);
            HandleDown(p, input);
            break;
        }
        case Kind::Move: {
            Pointer& p = PointerOf(input.pointerId);
            MoveTo(p, input.position);
            HandleDrag(p);
            break;
        }
        case Kind::Up: {
            Pointer& p = PointerOf(input.pointerId);
            MoveTo(p, input.position);
            // A release may arrive at a new point without a move before it. Down at (0,0) and up
            // at (30,0) still begins and sends a drag under the default threshold of 10, before
            // the release ends it.
            HandleDrag(p);
            HandleUp(p, input);
            break;
        }
        case Kind::Scroll: {
            Pointer& p = PointerOf(input.pointerId);
            MoveTo(p, input.position);
            // A copy, so neither the scroll amount nor a handler's changes stay in the pointer's
            // own record.
            PointerEventData data = p.data;
            Prepare(data);
            data.scrollDelta = input.delta;
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(p.data.pointerEnter.Get(), data,
                                                            &IScrollHandler::OnScroll);
            break;
        }
        case Kind::NavMove: {
            AxisEventData data;
            Prepare(data);
            data.moveDir = input.direction;
            data.moveVector = DirectionVector(input.direction);
            ExecuteEvents::Execute<IMoveHandler>(selected, data, &IMoveHandler::OnMove);
            break;
        }
        case Kind::Submit: {
            BaseEventData data;
            Prepare(data);
            ExecuteEvents::Execute<ISubmitHandler>(selected, data, &ISubmitHandler::OnSubmit);
            break;
        }
        case Kind::Cancel: {
            BaseEventData data;
            Prepare(data);
            ExecuteEvents::Execute<ICancelHandler>(selected, data, &ICancelHandler::OnCancel);
            break;
        }
        case Kind::Text: {
            const std::string& text = input.text;
            ExecuteEvents::Execute<ITextInputHandler>(selected, text, &ITextInputHandler::OnTextInput);
            break;
        }
    }
}

void EventSystem::MoveTo(Pointer& p, Vector2 position) {
    // Must be computed before the position is overwritten: going from (10,10) to (25,10) gives
    // (15,0). The first input of a pointer has no previous point and gives zero.
    p.data.delta =
        p.seen ? Vector2{position.x - p.data.position.x, position.y - p.data.position.y} : Vector2{};
    p.data.position = position;
    p.seen = true;
    UpdateHover(p, UiRaycaster::RaycastTop(position));
}

// Compares the old and new ancestor chains so that shared ancestors get no event. Going from Icon,
// Button, Panel to Label, Panel sends exits to Icon and Button, then an enter to Label, and
// nothing to Panel.
void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    std::vector<GameObject*> chain = Chain(hit);
    std::vector<GameObject*> exits;
    std::vector<GameObject*> entered;
    for (const auto& weak : p.hovered) {
        GameObject* object = weak.Get();
        if (!object) continue;
        if (std::find(chain.begin(), chain.end(), object) == chain.end())
            exits.push_back(object);
        else
            entered.push_back(object);
    }
    std::vector<GameObject*> enters;
    for (GameObject* object : chain)
        if (std::find(entered.begin(), entered.end(), object) == entered.end()) enters.push_back(object);
    p.data.pointerEnter = hit;
    p.hovered.assign(chain.begin(), chain.end());
    Prepare(p.data);
    // The raw pointers become weak handles before the first handler runs, since an exit handler
    // may destroy an object still waiting for its event.
    std::vector<WeakRef<GameObject>> exitRefs(exits.begin(), exits.end());
    std::vector<WeakRef<GameObject>> enterRefs(enters.begin(), enters.end());
    for (const auto& object : exitRefs)
        ExecuteEvents::Execute<IPointerExitHandler>(object.Get(), p.data,
                                                    &IPointerExitHandler::OnPointerExit);
    for (const auto& object : enterRefs)
        ExecuteEvents::Execute<IPointerEnterHandler>(object.Get(), p.data,
                                                     &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::HandleDown(Pointer& p, const Input&) {
    // Handlers may destroy objects: every object is read again from its handle after a call.
    PointerEventData& d = p.data;
    d.eligibleForClick = true;
    // The jump to the press point is not drag movement, so the delta MoveTo computed is dropped.
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    // A press outside the selected object ends its selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(d.pointerEnter.Get()) != m_selected.Get())
        SetSelectedGameObject(nullptr);
    // Repeated because the selection may just have been cleared.
    Prepare(d);
    WeakRef<GameObject> press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        d.pointerEnter.Get(), d, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not presses can still become the pressed object, which
    // HandleUp needs for a click.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerEnter.Get());
    d.pointerPress = press;
    d.rawPointerPress = d.pointerEnter;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(d.pointerEnter.Get());
    p.pressed = true;
    // Runs after useDragThreshold was reset, so a handler that clears it affects this press only.
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        d.pointerDrag.Get(), d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::HandleDrag(Pointer& p) {
    PointerEventData& d = p.data;
    if (!p.pressed || !d.pointerDrag) return;
    bool moving = d.delta.x != 0 || d.delta.y != 0;
    if (!moving) return;
    Prepare(d);
    // Measured from the press point, not per move: with a threshold of 10, two moves of 6 in one
    // direction give 6, then 12, and the second begins the drag.
    if (!d.dragging && (!d.useDragThreshold || Distance(d.pressPosition, d.position) >= pixelDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.Get(), d, &IBeginDragHandler::OnBeginDrag);
        // OnBeginDrag still sees dragging as false; the same input then goes on to send the first
        // OnDrag.
        d.dragging = true;
    }
    if (!d.dragging) return;
    // A drag taken by another object than the pressed one is no click any more.
    if (d.pointerPress && !(d.pointerPress == d.pointerDrag)) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        // With the press forgotten, HandleUp sends this object neither a second up nor a click.
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), d, &IDragHandler::OnDrag);
}

void EventSystem::HandleUp(Pointer& p, const Input& input) {
    PointerEventData& d = p.data;
    // A release without a press, or a second release, sends no up, click or drop.
    if (!p.pressed) return;
    d.button = input.button;
    Prepare(d);
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
    GameObject* press = d.pointerPress.Get();  // the up handler may have destroyed it
    // A click needs the nearest click handler under the release to be the pressed object itself.
    // If a child took the down event and only its parent handles clicks, the two differ and no
    // click is sent. An object dragged and released over itself still gets its click, and then no
    // drop is sent.
    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerEnter.Get());
    if (press && press == upHandler && d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
    } else if (d.dragging && d.pointerDrag.Get()) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(d.pointerEnter.Get(), d, &IDropHandler::OnDrop);
    }
    if (d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(), d, &IEndDragHandler::OnEndDrag);
    // Cleared only after the drop and end-drag calls, whose handlers can still read the dragged
    // object from the data.
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    p.pressed = false;
}

}  // namespace hall::engine
