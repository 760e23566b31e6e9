// Binding script functions to clicks and value changes: arguments, the button sound,
// selective and full release, and failures.
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui_events/UiEventsTestSupport.h"

namespace hall {
namespace {

using engine::GameObject;
using Lines = std::vector<std::string>;

// Binds Lua recorder functions to UI elements through EventUtil, triggers the elements from C++
// and compares the lines the recorders left behind. Two kinds of state are watched separately: the
// listeners on the element, and the function records EventUtil keeps per object. A listener can
// outlive its record and then stays silent, which several tests rely on. Calls() empties the list
// it returns, so each comparison covers only what happened since the previous one.
class EventUtilTest : public testing::UiEventsFixture {};

TEST_F(EventUtilTest, HandlersGetTheScriptArgumentsThenTheObjectThenTheValue) {
    struct Case {
        const char* operation;
        std::function<void(GameObject&)> prepare;  // adds the element
        std::function<void(GameObject&)> fire;     // changes it
        // The bound arguments 7 and 'two' come first, then the object by name, then the new value;
        // a click has no value, so its line ends with El.
        const char* expected;
    };
    const Case cases[] = {
        {"AddClick", [](GameObject& g) { g.AddComponent<engine::Button>(); },
         [](GameObject& g) { g.GetComponent<engine::Button>()->Press(); }, "h: 7 two El"},
        {"AddToggleChanage", [](GameObject& g) { g.AddComponent<engine::Toggle>(); },
         [](GameObject& g) { g.GetComponent<engine::Toggle>()->SetIsOn(false); }, "h: 7 two El false"},
        {"AddSliderChanage", [](GameObject& g) { g.AddComponent<engine::Slider>(); },
         [](GameObject& g) { g.GetComponent<engine::Slider>()->SetValue(0.75f); }, "h: 7 two El 0.75"},
        {"AddInputFieldChanage", [](GameObject& g) { g.AddComponent<engine::InputField>(); },
         [](GameObject& g) { g.GetComponent<engine::InputField>()->SetText("hello"); }, "h: 7 two El hello"},
        {"AddInputFieldEndEdit",
         [](GameObject& g) { g.AddComponent<engine::InputField>()->SetTextWithoutNotify("done"); },
         [](GameObject& g) {
             // The text was set without notification, so the value can only reach the handler
             // through the end of editing, which takes an activation followed by a deactivation.
             auto* f = g.GetComponent<engine::InputField>();
             f->ActivateInputField();
             f->DeactivateInputField();
         },
         "h: 7 two El done"},
        {"AddScrollbarChange", [](GameObject& g) { g.AddComponent<engine::Scrollbar>(); },
         [](GameObject& g) { g.GetComponent<engine::Scrollbar>()->SetValue(0.5f); }, "h: 7 two El 0.5"},
        {"AddScrollRectChange",
         [](GameObject& g) {
             auto* view = g.AddComponent<engine::ScrollRect>();
             GameObject* content = GameObject::Create("Content");
             content->transform()->SetParent(g.transform(), false);
             auto* rect = content->AddComponent<engine::RectTransform>();
             // The content has to be larger than the 200 x 80 element, or there would be no
             // distance to scroll and a position of 0.5 could not be told from any other.
             rect->SetSizeDelta({400, 240});  // twice the view's size
             view->SetContent(rect);
         },
         [](GameObject& g) {
             g.GetComponent<engine::ScrollRect>()->SetNormalizedPosition({0, 0.5f});
         },
         "h: 7 two El (0,0.5)"},
        {"AddDropdownChange",
         [](GameObject& g) {
             g.AddComponent<engine::Dropdown>()->AddOptions({"a", "b", "c"});
         },
         [](GameObject& g) { g.GetComponent<engine::Dropdown>()->SetValue(2); }, "h: 7 two El 2"},
    };
    for (const Case& c : cases) {
        // Every case gets a new object under the same Lua name, so the script text differs only in
        // the operation.
        GameObject* go = Element("El");
        c.prepare(*go);
        Run(std::string("EventUtil.") + c.operation + "(El, recorder('h'), {7, 'two'})");
        c.fire(*go);
        // Comparing with a one-line list also proves that binding alone did not call the handler
        // and that the change called it once.
        EXPECT_EQ(Calls(), (Lines{c.expected})) << c.operation;
        engine::DestroyImmediate(go);
    }
}

TEST_F(EventUtilTest, EachHandlerOfAClickRunsInOrderAndPlaysTheButtonSound) {
    // With the sound already loaded, the single frame run by ClickAt is enough for its players to
    // count as playing.
    PrimeButtonSound();
    GameObject* go = Element("Btn");
    go->AddComponent<engine::Button>();
    // Both nil and an empty table mean no extra arguments, so the handlers receive just the
    // object.
    Run("EventUtil.AddClick(Btn, recorder('f'), nil) EventUtil.AddClick(Btn, recorder('g'), {})");
    ClickAt();
    EXPECT_EQ(Calls(), (Lines{"f: Btn", "g: Btn"}));
    EXPECT_EQ(ButtonSounds(), 2) << "the sound starts once per handler";

    // Without this pause the two click sounds would still be counted in the checks below.
    engine.RunFrames(10);  // the sounds end
    GameObject* slider = Element("Sl", {200, 20}, {640, 100});
    slider->AddComponent<engine::Slider>();
    GameObject* toggle = Element("Tg", {40, 40}, {640, 600});
    toggle->AddComponent<engine::Toggle>();
    Run("EventUtil.AddSliderChanage(Sl, recorder('s'), {}) EventUtil.AddToggleChanage(Tg, recorder('t'), "
        "{})");
    // The slider is 200 wide around x = 640 and so starts at 540; a click at 690 lands at 150 /
    // 200 = 0.75.
    ClickAt({690, 100});
    EXPECT_EQ(ButtonSounds(), 0) << "value changes other than the toggle's are silent";
    ClickAt({640, 600});
    EXPECT_EQ(Calls(), (Lines{"s: Sl 0.75", "t: Tg false"}));
    EXPECT_EQ(ButtonSounds(), 1);
}

TEST_F(EventUtilTest, RemoveClickWithAFunctionStopsEveryClickHandlerButReleasesOnlyThatFunction) {
    GameObject* go = Element("Btn");
    go->AddComponent<engine::Button>();
    // The functions are kept in Lua globals because removal and clearing match the very function
    // that was bound; a new recorder('f') would be a different one.
    Run(R"(f = recorder('f') g = recorder('g')
           EventUtil.AddClick(Btn, f, {}) EventUtil.AddClick(Btn, g, {}) EventUtil.RemoveClick(Btn, f))");
    ClickAt();
    EXPECT_TRUE(Calls().empty()) << "neither fires";
    EXPECT_EQ(EventUtil::RecordedCount(go), 1u) << "g stays recorded";
    // The button no longer calls g, yet its record can still be found and released by function.
    Run("EventUtil.Clear(Btn, g)");
    EXPECT_EQ(EventUtil::RecordedCount(go), 0u);
    EXPECT_EQ(EventUtil::ObjectCount(), 0u) << "the empty entry goes";
}

TEST_F(EventUtilTest, RemoveWithoutAFunctionReleasesEveryFunctionOfTheObject) {
    PrimeButtonSound();
    GameObject* go = Element("Both");
    go->AddComponent<engine::Button>();
    // Both elements sit on one object, so their functions share one set of records: one from the
    // button and two from the toggle.
    auto* toggle = go->AddComponent<engine::Toggle>();
    Run(R"(EventUtil.AddClick(Both, recorder('click'), {})
           EventUtil.AddToggleChanage(Both, recorder('toggle'), {})
           EventUtil.AddToggleChanage(Both, recorder('toggle2'), {}))");
    EXPECT_EQ(EventUtil::RecordedCount(go), 3u);
    // Without a function the release covers all three records, while only the button loses its
    // listeners.
    Run("EventUtil.RemoveClick(Both)");
    EXPECT_EQ(EventUtil::RecordedCount(go), 0u);
    EXPECT_EQ(toggle->onValueChanged.ListenerCount(), 2u) << "the toggle's handlers stay bound";
    toggle->SetIsOn(false);
    ClickAt();
    EXPECT_TRUE(Calls().empty()) << "a handler whose reference was let go does nothing";
    EXPECT_EQ(ButtonSounds(), 0) << "not even the sound";
}

TEST_F(EventUtilTest, ClearLetsGoOfTheFirstMatchingRecordOnly) {
    GameObject* go = Element("Btn");
    go->AddComponent<engine::Button>();
    // The same function is bound with different arguments, so the recorded line tells which of the
    // two bindings ran.
    Run(R"(f = recorder('f') other = recorder('other')
           EventUtil.AddClick(Btn, f, {}) EventUtil.AddClick(Btn, f, {'again'})
           EventUtil.Clear(Btn, other))");
    EXPECT_EQ(EventUtil::RecordedCount(go), 2u)
        << "a function bound twice is recorded twice; an unknown one frees nothing";
    go->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Calls(), (Lines{"f: Btn", "f: again Btn"}));
    // One record goes per call, taking the count from 2 to 1. Both listeners remain on the button,
    // but the first has no function left to run.
    Run("EventUtil.Clear(Btn, f)");
    EXPECT_EQ(EventUtil::RecordedCount(go), 1u);
    go->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Calls(), (Lines{"f: again Btn"})) << "the first binding's reference went";
    // A nil function releases whatever is still recorded for the object, here the second binding.
    Run("EventUtil.Clear(Btn, nil)");
    go->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(Calls().empty());
    Run("EventUtil.Clear(Btn) EventUtil.RemoveClick(Btn) EventUtil.Clear(nil)");  // nothing left: no effect
}

TEST_F(EventUtilTest, AMissingObjectOrFunctionDoesNothingAndAMissingElementIsAnError) {
    GameObject* plain = Element("Plain");
    GameObject* gone = Element("Gone");
    // The Lua global Gone still refers to the object after this, which is how a script ends up
    // passing a destroyed one.
    engine::DestroyImmediate(gone);
    size_t before = EventUtil::ObjectCount();
    Run(R"(EventUtil.AddClick(nil, recorder('x'), {})
           EventUtil.AddClick(Plain, nil, {})
           EventUtil.AddClick(Gone, recorder('x'), {})
           EventUtil.RemoveClick(Gone))");
    EXPECT_EQ(EventUtil::ObjectCount(), before) << "a destroyed object counts as a missing one";
    EXPECT_EQ(EventUtil::RecordedCount(plain), 0u);

    // The error is caught by hand because its text is checked too: it has to name both the object
    // and the element it lacks.
    try {
        Run("EventUtil.AddClick(Plain, recorder('x'), {})");
        ADD_FAILURE() << "no error";
    } catch (const lua::LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("Plain has no Button"), std::string::npos) << e.what();
    }
    EXPECT_EQ(EventUtil::RecordedCount(plain), 1u) << "recorded before the element was looked for";
    EXPECT_THROW(Run("EventUtil.AddDropdownChange(Plain, recorder('x'), {})"), lua::LuaError);
    // A number is not taken for a missing object: nil is ignored, but a value of the wrong type
    // raises.
    EXPECT_THROW(Run("EventUtil.AddClick(42, recorder('x'), {})"), lua::LuaError);
    // The failed binding left its record behind, so an explicit clear is needed to release it.
    Run("EventUtil.Clear(Plain)");
    EXPECT_EQ(EventUtil::RecordedCount(plain), 0u);
}

TEST_F(EventUtilTest, AClickHandlerThatRaisesEndsThatClickOnly) {
    PrimeButtonSound();
    GameObject* go = Element("Btn");
    go->AddComponent<engine::Button>();
    // The handler reads the global on every call, so the same binding can fail on the first click
    // and succeed on the second.
    Run(R"(fail = true
           EventUtil.AddClick(Btn, function() if fail then error("no luck") end end, {}))");
    ClickAt();
    // The error does not escape ClickAt; the engine counts it. The count is cumulative, so it must
    // still be 1 after the second click.
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    EXPECT_EQ(ButtonSounds(), 0) << "no sound after a failed handler";
    Run("fail = false");
    ClickAt();
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    EXPECT_EQ(ButtonSounds(), 1) << "the next frame runs and the next click works";
}

TEST_F(EventUtilTest, FunctionsOfObjectsDestroyedWithoutAClearAreLetGo) {
    GameObject* first = Element("First");
    first->AddComponent<engine::Button>();
    Run("EventUtil.AddClick(First, recorder('x'), {})");
    // Destroy takes effect with the frame that follows, and nothing calls Clear for this object.
    engine::Destroy(first);
    engine.RunFrame();
    GameObject* second = Element("Second");
    second->AddComponent<engine::Button>();
    Run("EventUtil.AddClick(Second, recorder('y'), {})");
    // A count of 1 instead of 2 shows that the entry of the destroyed object is gone by the time
    // the second binding is done.
    EXPECT_EQ(EventUtil::ObjectCount(), 1u);
    EXPECT_EQ(EventUtil::RecordedCount(second), 1u);
}

TEST_F(EventUtilTest, HandlersOfAClosedVmDoNothing) {
    GameObject* go = Element("Btn");
    go->AddComponent<engine::Button>();
    Run("EventUtil.AddClick(Btn, recorder('x'), {})");
    // The button keeps its listener when the VM closes, so the press still reaches a handler whose
    // function no longer exists.
    lua.Close();
    go->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(ButtonSounds(), 0);
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

}  // namespace
}  // namespace hall
