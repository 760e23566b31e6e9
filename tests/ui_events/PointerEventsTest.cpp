// The pointer, drag and selection family: the listener slots each operation uses (two pairs
// share one), removal, and the slots as scripts set them.
#include "ui/PointerEventListener.h"
#include "ui_events/UiEventsTestSupport.h"

namespace hall {
namespace {

using engine::GameObject;

// Binds a recorder to each pointer, drag and selection operation, injects the matching input
// through the event system, and checks that the handler is heard before its removal and silent
// after it. The first test walks a table of all operations; the second pins down which event the
// two shared slots really follow; the third sets the slots directly from Lua. Targets are looked
// up by path when an event is fired, since the table's target is created anew for each case.
class PointerEventsTest : public testing::UiEventsFixture {
  protected:
    // Injected input that makes the event happen to `go` (at the centre), from a second
    // object `other` where one is needed; then one frame.
    void Select(GameObject* go) { events->SetSelectedGameObject(go); }
    // One press, a 20 pixel move and a release inside the 200 wide element cover the beginning,
    // the middle and the end of a drag, so several cases share this.
    void DragOn() {
        events->PointerDown({640, 360});
        events->PointerMove({660, 360});
        events->PointerUp({660, 360});
        engine.RunFrame();
    }
    // Reading the calls also empties them, so a second count starts from zero. Whole lines are
    // compared: only "h: T" matches tag h, not a line with extra arguments.
    int Fired(const std::string& tag) {
        int n = 0;
        for (const auto& call : Calls())
            n += call == tag + ": T";
        return n;
    }
};

TEST_F(PointerEventsTest, EachOperationUsesItsSlotAndRemovalEmptiesIt) {
    struct Case {
        const char* name;            // Add / Remove + name
        std::function<void()> fire;  // makes the event of that slot happen to T
        const char* sharedWith;      // the other operation on the same slot
    };
    // It spans x 150 to 250, clear of the target's 540 to 740, so a press at 200 can only begin on
    // the source.
    GameObject* source = Element("Source", {100, 100}, {200, 360});
    PointerEventListener::Get(source);  // a drag handler of its own, to drop from
    // The target has to be selected first, or there would be nothing to deselect.
    auto deselect = [this] {
        Select(engine::GameObject::Find("Canvas/T"));
        Select(nullptr);
    };
    const Case cases[] = {
        {"PointerDown", [this] { ClickAt(); }, nullptr},
        {"PointerEnter",
         [this] {
             events->PointerMove({640, 360}), engine.RunFrame();
         },
         nullptr},
        {"PointerExit",
         [this] {
             events->PointerMove({640, 360});
             // The pointer must first be over the target, then leave it; (10,10) lies outside its
             // area.
             events->PointerMove({10, 10});
             engine.RunFrame();
         },
         nullptr},
        {"PointerUp", [this] { ClickAt(); }, nullptr},
        {"Select", [this] { Select(engine::GameObject::Find("Canvas/T")); }, nullptr},
        {"UpdateSelected", deselect, "Deselect"},
        {"BeginDrag", [this] { DragOn(); }, nullptr},
        {"Drag", [this] { DragOn(); }, "Scroll"},
        {"Drop",
         [this] {
             // The press lands on the source and the release on the target, so the target receives
             // the drop without being dragged itself.
             events->PointerDown({200, 360});
             events->PointerMove({640, 360});
             events->PointerUp({640, 360});
             engine.RunFrame();
         },
         nullptr},
        {"EndDrag", [this] { DragOn(); }, nullptr},
        {"Move",
         [this] {
             // Move, cancel and submit go to the selected object and not to the one under the
             // pointer, hence the selection beforehand.
             Select(engine::GameObject::Find("Canvas/T"));
             events->Move(engine::MoveDirection::Up);
             engine.RunFrame();
         },
         nullptr},
        {"Cancel",
         [this] {
             Select(engine::GameObject::Find("Canvas/T"));
             events->Cancel();
             engine.RunFrame();
         },
         nullptr},
        {"Deselect", deselect, "UpdateSelected"},
        {"InitializePotentialDrag", [this] { ClickAt(); }, nullptr},
        {"Scroll", [this] { DragOn(); }, "Drag"},
        {"Submit",
         [this] {
             Select(engine::GameObject::Find("Canvas/T"));
             events->Submit();
             engine.RunFrame();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        GameObject* target = Element("T");
        std::string add = std::string("EventUtil.Add") + c.name + "(T, recorder('h'), {})";
        Run(add);
        c.fire();
        // At least one call is asked for, because an event such as a drag may be reported more
        // than once.
        EXPECT_GE(Fired("h"), 1) << c.name;
        // Deselecting can itself fire the handler under test, so the calls are thrown away after
        // it and not before; a leftover line would be counted as a call after the removal.
        Select(nullptr);
        Calls();

        Run(std::string("EventUtil.Remove") + c.name + "(T)");
        c.fire();
        EXPECT_EQ(Fired("h"), 0) << c.name << " after its removal";
        Select(nullptr);

        // For a shared slot the handler is bound again and removed under the partner's name, for
        // example AddDrag followed by RemoveScroll, and must fall silent as well.
        if (c.sharedWith) {
            Run(add);
            Run(std::string("EventUtil.Remove") + c.sharedWith + "(T)");
            c.fire();
            EXPECT_EQ(Fired("h"), 0) << "Remove" << c.sharedWith << " empties the slot of " << c.name;
            Select(nullptr);
        }
        // The path Canvas/T has to name a single object when the next case looks it up.
        engine::DestroyImmediate(target);
        Calls();
    }
}

TEST_F(PointerEventsTest, TheSharedSlotsAreTheDeselectionAndTheDrag) {
    Element("T");
    Run("EventUtil.AddUpdateSelected(T, recorder('u'), {}) EventUtil.AddScroll(T, recorder('s'), {'x'})");
    Select(engine::GameObject::Find("Canvas/T"));
    engine.RunFrames(3);  // the selected object's per-frame update
    events->Scroll({640, 360}, {0, 5});
    engine.RunFrame();
    EXPECT_TRUE(Calls().empty()) << "neither the per-frame update nor a wheel scroll reaches them";
    // The deselection comes before the drag, which fixes the order of the lines: u first, s last.
    Select(nullptr);
    DragOn();
    auto calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "u: T") << "AddUpdateSelected fires on deselection";
    EXPECT_EQ(calls.back(), "s: x T") << "AddScroll fires on drags";
}

TEST_F(PointerEventsTest, ScriptsSetAndReadTheListenerSlots) {
    Element("T");
    // Unlike AddUpdateSelected and AddScroll, the slots onUpdateSelect and onScroll set here do
    // answer the per-frame update and the wheel.
    auto results = lua.DoString(R"(
        local l = PointerEventListener.Get(T)
        local same = PointerEventListener.Get(T) == l
        local empty = l.onClick == nil
        l.onClick = recorder('first')
        l.onClick = recorder('click')   -- assigning replaces
        l.onUpdateSelect = recorder('update')
        l.onScroll = recorder('scroll')
        return same, empty, l.onClick.Count
    )");
    EXPECT_TRUE(results.at(0).AsBool()) << "one listener per object";
    EXPECT_TRUE(results.at(1).AsBool()) << "an empty slot reads as nil";
    // Two assignments leave a count of 1, so the slot was overwritten and not added to.
    EXPECT_EQ(results.at(2).AsInteger(), 1);
    ClickAt();
    Select(engine::GameObject::Find("Canvas/T"));
    engine.RunFrame();
    events->Scroll({640, 360}, {0, 1});
    engine.RunFrame();
    Select(nullptr);
    auto calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "click: T"), 1);
    // The update repeats in each frame while the object stays selected, so its exact number is
    // left open, unlike the click and the scroll.
    EXPECT_GE(std::count(calls.begin(), calls.end(), "update: T"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "scroll: T"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "first: T"), 0);

    Run("PointerEventListener.Get(T).onClick = nil");
    ClickAt();
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace hall
