// The UI elements driven by injected input: their values, limits and events.
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine_ui/UiTestSupport.h"

namespace hall::engine {
namespace {

// Puts one UI element at the middle of a 1280 by 720 canvas, drives it with queued pointer, key
// and text input, and compares its state with what its listeners were told. Input only takes
// effect when a frame runs, so each test queues its events, calls RunFrame (ClickAt does both) and
// checks afterwards. Values set by code act at once and need no frame. The recording vectors
// matter as much as the final values: they show that a report comes for a change and not for a
// repeated value.
class ElementsTest : public testing::UiFixture {
  protected:
    template <class T>
    T* Element(Vector2 size, GameObject* parent = nullptr) {
        return Rect("Element", parent, {0.5f, 0.5f}, size)->AddComponent<T>();
    }
    void ClickAt(Vector2 point) {
        events->Click(point);
        engine.RunFrame();
    }
};

TEST_F(ElementsTest, AButtonClicksOnlyWhileInteractable) {
    auto* button = Element<Button>({200, 80});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ClickAt({640, 360});
    EXPECT_EQ(clicks, 1);
    events->Submit();  // the press selected it
    engine.RunFrame();
    EXPECT_EQ(clicks, 2);

    button->interactable = false;
    ClickAt({640, 360});
    button->interactable = true;
    // The button's own flag is back on by now, so the group on the canvas is the only thing that
    // can stop this click.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    ClickAt({640, 360});
    EXPECT_EQ(clicks, 2) << "neither its own flag nor a group above lets it click";

    // The groups above are kept between questions; their flags and the hierarchy are not.
    canvas->GetComponent<CanvasGroup>()->interactable = true;
    EXPECT_TRUE(button->IsInteractable()) << "a group's flag is read at each question";
    // Locked is created outside the canvas, so moving the button there swaps its whole chain of
    // ancestors. A list of groups kept from the last question has to be dropped on the way out and
    // again on the way back.
    GameObject* locked = GameObject::Create("Locked");
    locked->AddComponent<CanvasGroup>()->interactable = false;
    button->transform()->SetParent(locked->transform(), false);
    EXPECT_FALSE(button->IsInteractable()) << "moved under a locked group";
    button->transform()->SetParent(canvas->transform(), false);
    EXPECT_TRUE(button->IsInteractable()) << "moved back";
    // The canvas now holds two groups, the first of them interactable. One locked group is enough
    // to block, and the hierarchy did not change, so adding a component must refresh the kept
    // groups too.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->IsInteractable()) << "a second group added above";
}

TEST_F(ElementsTest, AToggleFlipsAndReportsChangesOnly) {
    auto* toggle = Element<Toggle>({50, 50});
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    ClickAt({640, 360});
    ClickAt({640, 360});
    // Two clicks took the toggle from on to off and back to on, so this call changes nothing and
    // reports nothing. The next call does change it, but silently, which is why seen ends with
    // true while isOn is false.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(ElementsTest, ASliderFollowsThePointerWithinItsRange) {
    struct Case {
        float min, max;
        bool whole;
        float x;  // the slider spans 540..740
        float value;
    };
    // The value is min plus the pointer's share of the 200 pixels times the range: 590 is 50
    // pixels in, a quarter, so 2.5 of 0..10. The last row has its minimum above its maximum, and
    // the middle still gives 5.
    const Case cases[] = {{0, 10, false, 590, 2.5f},
                          {0, 10, false, 739, 9.95f},
                          {0, 10, true, 600, 3},
                          {-1, 1, false, 540, -1},
                          {10, 0, false, 640, 5}};
    for (const Case& c : cases) {
        auto* slider = Element<Slider>({200, 20});
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // Starts at the minimum without a report and before the listener is added. The click at
        // 540 then lands on the value already held, so that case expects no report where the
        // others expect one.
        slider->SetValueWithoutNotify(c.min);
        std::vector<float> seen;
        slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
        ClickAt({c.x, 360});
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.min << ".." << c.max << " at " << c.x;
        EXPECT_EQ(seen.size(), slider->value() == c.min ? 0u : 1u) << "a report only for a change";
        DestroyImmediate(slider->gameObject());
    }

    // A fresh slider runs from 0 to 1, so 590 gives 0.25 and 690 gives 0.75. At 900 the share
    // would be 1.8 and is held at 1; the release at the same point adds no fourth report.
    auto* slider = Element<Slider>({200, 20});
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    events->PointerDown({590, 360});
    events->PointerMove({690, 360});  // no threshold: the handle follows at once
    events->PointerMove({900, 360});  // past the end
    events->PointerUp({900, 360});
    engine.RunFrame();
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1}));
}

TEST_F(ElementsTest, AScrollbarPlacesTheHandleCentreUnderThePointer) {
    // The bar spans 390..890; a handle of a fifth of it travels from 440 to 840.
    struct Case {
        int steps;
        float x;
        float value;
    };
    // The value is (x - 440) / 400, held within 0..1: 740 gives 0.75 and 880 would give 1.1, so 1.
    // Three steps allow 0, 0.5 and 1, so 560, a raw 0.3, goes to 0.5 and 460, a raw 0.05, goes to
    // 0.
    const Case cases[] = {{0, 440, 0},     {0, 640, 0.5f}, {0, 880, 1},
                          {0, 740, 0.75f}, {3, 560, 0.5f}, {3, 460, 0}};
    for (const Case& c : cases) {
        auto* bar = Element<Scrollbar>({500, 20});
        bar->SetSize(0.2f);
        bar->SetNumberOfSteps(c.steps);
        // For the bars without steps, 0.1 differs from every expected value, so a click that did
        // nothing would fail the check.
        bar->SetValueWithoutNotify(0.1f);
        ClickAt({c.x, 360});
        EXPECT_FLOAT_EQ(bar->value(), c.value) << c.steps << " steps at " << c.x;
        DestroyImmediate(bar->gameObject());
    }
}

TEST_F(ElementsTest, AScrollViewMovesItsContentAndReportsThePosition) {
    auto* view = Element<ScrollRect>({400, 300});  // 440..840 x 210..510
    // With the anchors set below, the content is as wide as the view and hangs from its top edge:
    // an anchored y of 0 shows the top, and a larger y moves the content up. It is 900 high in a
    // view of 300, which leaves 600 to scroll.
    GameObject* content = Rect("Content", view->gameObject(), {0, 1}, {0, 900});
    auto* contentRect = content->GetComponent<RectTransform>();
    contentRect->SetAnchorMax({1, 1});
    contentRect->SetPivot({0.5f, 1});
    view->SetContent(contentRect);
    auto* item = Rect("Item", content, {0.5f, 0}, {100, 100})->AddComponent<Button>();
    int itemClicks = 0;
    item->onClick.AddListener([&] { ++itemClicks; });
    std::vector<Vector2> seen;
    view->onValueChanged.AddListener([&](Vector2 v) { seen.push_back(v); });

    EXPECT_EQ(view->normalizedPosition(), (Vector2{0, 1})) << "the top shows; nothing to scroll sideways";
    // Both moves are past the drag threshold and each gives one report. The content follows the
    // whole distance from the press, 60 pixels, so the pixels spent on reaching the threshold are
    // not lost, and the position is 1 - 60 / 600 = 0.9.
    events->PointerDown({640, 300});
    events->PointerMove({640, 330});
    events->PointerMove({640, 360});
    events->PointerUp({640, 360});
    engine.RunFrame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen.back().y, 0.9f, 1e-5) << "dragging the content up 60 of its 600 hidden pixels";
    EXPECT_NEAR(contentRect->anchoredPosition().y, 60, 1e-3);

    view->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(contentRect->anchoredPosition().y, 600, 1e-3);
    // The item is centred on the content's bottom edge, which now lies at the view's bottom, y
    // 210. It spans 160..260, so a click at 240 hits it; before the scroll it was far below the
    // view.
    ClickAt({640, 240});
    EXPECT_EQ(itemClicks, 1) << "the item at the content's bottom is now under the pointer";

    seen.clear();
    // Scrolling by a positive 60 takes the content from 600 back to 540, towards its top, so the
    // position is 1 - 540 / 600 = 0.1.
    events->Scroll({640, 360}, {0, 60});
    engine.RunFrame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 0.1f, 1e-5);
    // The content is exactly as wide as the view, so the 0.5 asked for sideways moves nothing, and
    // y is already at 0.1.
    view->SetNormalizedPosition({0.5f, 0.1f});
    EXPECT_EQ(seen.size(), 1u) << "no move, no report";
}

TEST_F(ElementsTest, ADropdownKeepsItsIndexInsideItsOptions) {
    auto* dropdown = Element<Dropdown>({200, 40});
    auto* caption =
        Rect("Caption", dropdown->gameObject(), {0.5f, 0.5f}, {200, 40}, false)->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"one", "two", "three"});
    std::vector<int> seen;
    dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    // With three options 5 is held at 2 and reported; setting 2 then repeats the value and stays
    // silent; -3 is held at 0 and reported.
    dropdown->SetValue(5);
    dropdown->SetValue(2);
    dropdown->SetValue(-3);
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text, "two");
    // Clearing takes the index from 1 to 0 and empties the caption without an event, so seen keeps
    // its two entries.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "");
    EXPECT_EQ(seen.size(), 2u);

    // The list opens even with no options left. The click also selects the dropdown, which is how
    // the cancel reaches it.
    ClickAt({640, 360});
    EXPECT_TRUE(dropdown->IsExpanded());
    events->Cancel();
    engine.RunFrame();
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(ElementsTest, AnInputFieldEditsWhileSelected) {
    auto* field = Element<InputField>({300, 40});
    auto* shown = Rect("Text", field->gameObject(), {0.5f, 0.5f}, {300, 40}, false)->AddComponent<Text>();
    field->SetTextComponent(shown);
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });

    // This text is queued ahead of the click and handled first in the same frame, when the field
    // is not yet selected, so it is dropped.
    events->TextInput("ignored");  // nothing selected
    ClickAt({640, 360});
    EXPECT_TRUE(field->isFocused());
    events->TextInput("ab");
    // A backspace and a letter in one input make one report: "ab" becomes "ac" and the "a" in
    // between is never seen.
    events->TextInput("\bc");
    events->Submit();
    engine.RunFrame();
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ac"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"ac"}));
    EXPECT_EQ(shown->text, "ac");
    EXPECT_FALSE(field->isFocused());

    field->SetCharacterLimit(4);
    events->Submit();  // a submit starts an edit again
    // Two places are left after "ac", so two of the five characters fit. Each takes three bytes in
    // UTF-8, so a limit counted in bytes would not let even the first one in.
    events->TextInput("日本語です");
    engine.RunFrame();
    EXPECT_EQ(field->text(), "ac日本") << "the limit counts characters";
    ClickAt({10, 10});
    EXPECT_EQ(ends.back(), "ac日本") << "deselecting ends the edit";

    ClickAt({640, 360});
    // Four backspaces empty the field, one whole character each, before x is typed.
    events->TextInput("\b\b\b\bx\ny");
    engine.RunFrame();
    EXPECT_EQ(field->text(), "x") << "a line break ends the edit; what follows is not typed";
    EXPECT_EQ(ends.back(), "x");

    field->SetText("code");
    EXPECT_EQ(changes.back(), "code") << "text set by code is reported too";
}

}  // namespace
}  // namespace hall::engine
