// Input delivered to objects: the event system's order of pointer, drag, selection and
// navigation events, bubbling, and failures in handlers.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/input/EventHandlers.h"
#include "engine_ui/UiTestSupport.h"

namespace hall::engine {
namespace {

using Log = std::vector<std::string>;

// Takes every event and writes "Name:event" to the test's log.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public ISelectHandler,
                 public IDeselectHandler,
                 public IUpdateSelectedHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler,
                 public IScrollHandler,
                 public IMoveHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
  public:
    // May stay null: a recorder without a log still runs its hook.
    Log* log = nullptr;
    // Lets a test act from inside a handler, for example throw or destroy the object. It is called
    // with the bare event name, without the object's name in front.
    std::function<void(const std::string&)> onEvent;

    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnSelect(BaseEventData&) override { Add("select"); }
    void OnDeselect(BaseEventData&) override { Add("deselect"); }
    void OnUpdateSelected(BaseEventData&) override { Add("updateSelected"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Add("potentialDrag"); }
    void OnBeginDrag(PointerEventData&) override { Add("beginDrag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("endDrag"); }
    void OnDrop(PointerEventData&) override { Add("drop"); }
    void OnScroll(PointerEventData& d) override {
        // The amount is cut to a whole number, so a scroll of 3 is logged as "scroll 3".
        Add("scroll " + std::to_string(static_cast<int>(d.scrollDelta.y)));
    }
    void OnMove(AxisEventData& d) override {
        // Only the horizontal part is written; a move to the left gives -1.
        Add("move " + std::to_string(static_cast<int>(d.moveVector.x)));
    }
    void OnSubmit(BaseEventData&) override { Add("submit"); }
    void OnCancel(BaseEventData&) override { Add("cancel"); }

  private:
    void Add(const std::string& event) {
        // The entry is written before the hook runs, so an event whose hook throws is still in the
        // log. AFailingHandlerIsReportedAndTheNextInputIsHandled counts on this.
        if (log) log->push_back(GetName() + ":" + event);
        if (onEvent) onEvent(event);
    }
};

// Only presses and clicks, or only drags: the shape of a button inside a scroll view.
class Clickable : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
  public:
    // Must be set before the first input, since the handlers write to it without a check. The same
    // holds for Draggable.
    Log* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(GetName() + ":down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(GetName() + ":up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(GetName() + ":click"); }
};
// Takes no presses or clicks, so a press on a Clickable child stays with the child while the drag
// passes up to this object.
class Draggable : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    Log* log = nullptr;
    void OnBeginDrag(PointerEventData&) override { log->push_back(GetName() + ":beginDrag"); }
    void OnDrag(PointerEventData&) override { log->push_back(GetName() + ":drag"); }
    void OnEndDrag(PointerEventData&) override { log->push_back(GetName() + ":endDrag"); }
};

class EventSystemTest : public testing::UiFixture {
  protected:
    // Takes the centre in screen pixels and turns it into an anchor, a share of the 1280 by 720
    // canvas: x 400 becomes 0.3125. The place is therefore right only under a parent that covers
    // the screen. The box is 100 by 100, so a centre of {400, 360} covers x 350..450.
    Recorder* Recording(const std::string& name, Vector2 centre, GameObject* parent = nullptr) {
        GameObject* go = Rect(name, parent, {centre.x / 1280, centre.y / 720}, {100, 100});
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Hands over the entries and leaves the log empty, so each check sees only what came after the
    // last one.
    Log Take() {
        Log out;
        out.swap(log);
        return out;
    }
    // Shared by all recorders of a test, which makes the order of events between different objects
    // visible.
    Log log;
};

TEST_F(EventSystemTest, AClickIsEnterDownUpClickAndWaitsForTheNextFrame) {
    Recording("A", {400, 360});
    events->Click({400, 360});
    // A click is two inputs, a press and a release.
    EXPECT_EQ(events->PendingCount(), 2u);
    EXPECT_TRUE(log.empty()) << "input is handled in the frame";
    engine.RunFrame();
    // No move was sent, yet enter comes first: the press itself finds out what lies under the
    // pointer. No exit follows the release, because the pointer is still over A until the move
    // below.
    EXPECT_EQ(Take(), (Log{"A:enter", "A:down", "A:potentialDrag", "A:up", "A:click"}));
    events->PointerMove({10, 10});
    engine.RunFrame();
    EXPECT_EQ(Take(), (Log{"A:exit"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
    Rect("A", nullptr, {400.0f / 1280, 0.5f}, {100, 100})->AddComponent<Clickable>()->log = &log;
    Rect("B", nullptr, {800.0f / 1280, 0.5f}, {100, 100})->AddComponent<Clickable>()->log = &log;
    events->PointerDown({400, 360});
    events->PointerUp({800, 360});
    engine.RunFrame();
    // The release goes to A, which took the press, although the pointer is over B by then. B hears
    // nothing, and there is no click because press and release hit different objects.
    EXPECT_EQ(Take(), (Log{"A:down", "A:up"}));
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndDropsOnTheObjectUnderThePointer) {
    Recording("A", {400, 360});
    Recording("B", {800, 360});
    events->PointerDown({400, 360});
    events->PointerMove({405, 360});  // within the 10 pixels of the threshold
    engine.RunFrame();
    EXPECT_EQ(Take(), (Log{"A:enter", "A:down", "A:potentialDrag"}));
    // 30 pixels from the press, so the drag begins, still inside A's box that ends at 450. The
    // next move leaves A, and the exit and enter are sent before its drag event.
    events->PointerMove({430, 360});
    events->PointerMove({800, 360});
    events->PointerUp({800, 360});
    engine.RunFrame();
    // On release the pressed object gets its up first, then the object under the pointer gets the
    // drop, and the dragged object's end comes last.
    EXPECT_EQ(Take(),
              (Log{"A:beginDrag", "A:drag", "A:exit", "B:enter", "A:drag", "A:up", "B:drop", "A:endDrag"}));
}

TEST_F(EventSystemTest, ADragTakenByAnotherObjectCancelsTheClick) {
    GameObject* view = Rect("View", nullptr, {0.5f, 0.5f}, {600, 600});
    view->AddComponent<Draggable>()->log = &log;
    GameObject* item = Rect("Item", view, {0.5f, 0.5f}, {100, 100});
    item->AddComponent<Clickable>()->log = &log;
    events->PointerDown({640, 360});
    // 20 pixels is past the threshold, but 380 is still inside the item, which spans y 310..410.
    // Press and release are thus over the same object, and only the drag taken by the view can
    // cancel the click.
    events->PointerMove({640, 380});
    events->PointerUp({640, 380});
    engine.RunFrame();
    // The item gets its up as soon as the view begins the drag, before the first drag event. The
    // real release later brings it neither a second up nor a click.
    EXPECT_EQ(Take(), (Log{"Item:down", "View:beginDrag", "Item:up", "View:drag", "View:endDrag"}));

    events->Click({640, 360});
    engine.RunFrame();
    EXPECT_EQ(Take(), (Log{"Item:down", "Item:up", "Item:click"})) << "a click without moving stays a click";
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstAncestorThatTakesThem) {
    Recorder* parent = Recording("Parent", {640, 360});
    // The label's image is what the pointer hits, so each event below starts at the label and has
    // to climb to Parent.
    Rect("Label", parent->gameObject(), {0.5f, 0.5f}, {50, 50});  // an image without handlers
    events->Click({640, 360});
    events->Scroll({640, 360}, {0, 3});
    engine.RunFrame();
    EXPECT_EQ(Take(), (Log{"Parent:enter", "Parent:down", "Parent:potentialDrag", "Parent:up", "Parent:click",
                           "Parent:scroll 3"}))
        << "enter reaches every object the pointer is now over; the label takes none";
}

TEST_F(EventSystemTest, TheSelectedObjectTakesNavigationAndAnUpdateEachFrame) {
    Recorder* a = Recording("A", {400, 360});
    Recorder* b = Recording("B", {800, 360});
    // Selecting acts at once, without a frame, so "A:select" comes ahead of the three queued
    // inputs.
    events->SetSelectedGameObject(a->gameObject());
    events->Move(MoveDirection::Left);
    events->Submit();
    events->Cancel();
    engine.RunFrame();
    // The update comes after the queued input, once per frame, and also in a frame without any
    // input.
    EXPECT_EQ(Take(), (Log{"A:select", "A:move -1", "A:submit", "A:cancel", "A:updateSelected"}));
    engine.RunFrame();
    EXPECT_EQ(Take(), (Log{"A:updateSelected"}));
    events->SetSelectedGameObject(b->gameObject());
    EXPECT_EQ(Take(), (Log{"A:deselect", "B:select"}));
    events->Click({10, 10});  // nothing there
    engine.RunFrame();
    // There is no update for B in this frame: the press took the selection away before the updates
    // were sent.
    EXPECT_EQ(Take(), (Log{"B:deselect"})) << "a press outside ends the selection";
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, AFailingHandlerIsReportedAndTheNextInputIsHandled) {
    Recorder* a = Recording("A", {400, 360});
    a->onEvent = [](const std::string& event) {
        if (event == "click") throw std::runtime_error("handler failed");
    };
    // Has to exist before the frame runs to catch what is logged while the handlers fail.
    LogCapture platformLog;
    events->Click({400, 360});
    events->Click({400, 360});
    engine.RunFrame();
    // One error for each click. The exception does not leave RunFrame, and the second press and
    // release are handled as usual.
    EXPECT_EQ(engine.CallbackErrorCount(), 2);
    EXPECT_TRUE(platformLog.Contains("handler failed"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:click"), 2);
}

TEST_F(EventSystemTest, AHandlerMayDestroyItsObject) {
    Recorder* a = Recording("A", {400, 360});
    a->onEvent = [a](const std::string& event) {
        if (event == "down") DestroyImmediate(a->gameObject());
    };
    // Selects A so that the submit below and the update of each frame would have a target if the
    // destroyed object were still held as the selection.
    events->SetSelectedGameObject(a->gameObject());
    events->PointerDown({400, 360});
    events->PointerMove({500, 360});
    events->PointerUp({500, 360});
    events->Submit();
    engine.RunFrame();
    engine.RunFrame();
    // Nothing follows the down: no potential drag, drag, up, submit or update, and no deselect
    // either. The second frame shows that nothing is left over from the first.
    EXPECT_EQ(Take(), (Log{"A:select", "A:enter", "A:down"}));
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

}  // namespace
}  // namespace hall::engine
