/*
 * Drives the immediate-mode GUI with no display behind it. Input is injected first, then a pass
 * draws the controls between BeginFrame and EndFrame, and the controls answer that input during
 * the pass. What was drawn is read back afterwards as the commands of the last frame, so the tests
 * can check screen rectangles, colours and states. Window rectangles, scroll positions and toggle
 * states belong to the caller, which passes them in and takes the result back.
 */
#include <gtest/gtest.h>

#include "engine/Gui.h"
#include "engine/Log.h"

using namespace hall::engine;
using Kind = Gui::Command::Kind;

namespace {

Vector2 Centre(Rect r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

class GuiTest : public ::testing::Test {
  public:
    void SetUp() override { PlatformLog::SetEchoToStderr(false); }
    // One GUI pass.
    template <class F>
    void Pass(F&& draw) {
        gui.BeginFrame();
        draw();
        gui.EndFrame();
    }
    // Expects exactly one match, so a control drawn twice fails as surely as a missing one. The
    // static fallback keeps the returned reference valid after a miss, and the test runs on to its
    // other checks. With no text given, the kind alone selects.
    const Gui::Command& Only(Kind kind, std::string_view text = {}) {
        auto found = gui.FindInLastFrame(kind, text);
        EXPECT_EQ(found.size(), 1u) << text;
        static const Gui::Command none{};
        return found.empty() ? none : *found.front();
    }
    Gui gui;
};

TEST_F(GuiTest, ClicksReachTheFirstControlUnderThemOnce) {
    bool first = false, second = false, toggle = true;
    // The point lies in both buttons, which share one rectangle: A is drawn first and uses the
    // click up, so B sees none. The toggle begins at x 100, out of reach, and returns the state it
    // was given.
    gui.InjectClick({15, 15});
    Pass([&] {
        first = gui.Button({10, 10, 50, 20}, "A");
        second = gui.Button({10, 10, 50, 20}, "B");
        toggle = gui.Toggle({100, 10, 50, 20}, toggle, "T");
    });
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(toggle);
    // The toggle's centre is (125, 20). It returns the flipped state in the pass that handles the
    // click, and the recorded command already holds the new value.
    gui.InjectClick(Centre(Only(Kind::Toggle).rect));
    Pass([&] {
        first = gui.Button({10, 10, 50, 20}, "A");
        toggle = gui.Toggle({100, 10, 50, 20}, toggle, "T");
    });
    EXPECT_FALSE(first);
    EXPECT_FALSE(toggle);
    EXPECT_FALSE(Only(Kind::Toggle).value);
}

TEST_F(GuiTest, AWindowPlacesItsContentRelativeToItselfAndMovesWhenDragged) {
    Rect window{100, 50, 300, 200};
    auto draw = [&] {
        window = gui.Window(
            7, window,
            [&](int id) {
                EXPECT_EQ(id, 7);
                gui.Label({10, 30, 100, 20}, "inside");
                gui.DragWindow({0, 0, 10000, 20});
            },
            "Title");
        gui.Label({10, 30, 100, 20}, "outside");
    };
    Pass(draw);
    EXPECT_EQ(Only(Kind::Window, "Title").rect, (Rect{100, 50, 300, 200}));
    EXPECT_EQ(Only(Kind::Label, "inside").rect, (Rect{110, 80, 100, 20}));
    EXPECT_EQ(Only(Kind::Label, "inside").window, 7);
    EXPECT_EQ(Only(Kind::Label, "outside").rect, (Rect{10, 30, 100, 20}));
    EXPECT_EQ(Only(Kind::DragStrip).rect, (Rect{100, 50, 300, 20}));  // cut to the window

    // The drag moves the window by the pointer's travel: (170 - 150, 95 - 55) is (20, 40), which
    // takes the corner from (100, 50) to (120, 90).
    gui.InjectDrag({150, 55}, {170, 95});  // within the strip
    Pass(draw);
    EXPECT_EQ(window, (Rect{120, 90, 300, 200}));
    gui.InjectDrag({150, 150}, {0, 0});  // below the strip: not a drag of the window
    Pass(draw);
    EXPECT_EQ(window, (Rect{120, 90, 300, 200}));
}

TEST_F(GuiTest, LayoutFlowsDownAndAcrossAndSharesTheFreeWidthOfARow) {
    auto draw = [&] {
        gui.Window(
            1, {0, 0, 208, 300},
            [&](int) {
                gui.LayoutLabel("one");
                gui.LayoutSpace(10);
                gui.BeginHorizontal();
                gui.LayoutButton("Wide");
                gui.LayoutToggle(false, "Tick");  // 16 + 4 + 32 wide
                gui.EndHorizontal();
                gui.LayoutLabel("two");
            },
            "w");
    };
    Pass(draw);
    // Lines follow each other with no gap: "one" fills y 20 to 40, the space reaches 50, the row
    // ends at 70 and "two" starts there. The width is the window's 208 less 4 on each side.
    EXPECT_EQ(Only(Kind::Label, "one").rect, (Rect{4, 20, 200, 20}));
    EXPECT_EQ(Only(Kind::Label, "two").rect, (Rect{4, 70, 200, 20}));
    Pass(draw);  // the row knows its fixed part from the last pass
    EXPECT_EQ(Only(Kind::Button, "Wide").rect, (Rect{4, 50, 200 - 52 - 4, 20}));
    EXPECT_EQ(Only(Kind::Toggle, "Tick").rect, (Rect{4 + 144 + 4, 50, 52, 20}));
}

TEST_F(GuiTest, AScrollViewClampsShiftsAndClipsItsContent) {
    Vector2 position{0, 1000};
    bool hiddenClicked = false;
    auto draw = [&] {
        gui.Window(
            1, {0, 0, 200, 124},
            [&](int) {
                position = gui.BeginScrollView(position, 100);
                for (int i = 0; i < 10; ++i)
                    gui.LayoutLabel("row " + std::to_string(i));
                // The button call stands left of the || so that it is drawn in each pass, even
                // once a click has been seen.
                hiddenClicked = gui.LayoutButton("bottom") || hiddenClicked;
                gui.EndScrollView();
                gui.LayoutLabel("below");
            },
            "w");
    };
    Pass(draw);  // no content height known yet: stays at the top
    EXPECT_EQ(position.y, 0);
    EXPECT_EQ(Only(Kind::Label, "below").rect.y, 120);
    Pass(draw);  // 11 lines of 20 in a view of 100
    EXPECT_EQ(position.y, 0);
    gui.InjectScroll({50, 50}, 60);
    Pass(draw);
    EXPECT_EQ(position.y, 60);
    EXPECT_EQ(Only(Kind::Label, "row 3").rect.y, 20);  // content top at 20 - 60, three rows down
    EXPECT_EQ(Only(Kind::ScrollView).scroll.y, 60);
    // The button at content y 200 lies at screen y 160, outside the view: it cannot be clicked.
    gui.InjectClick({50, 165});
    Pass(draw);
    EXPECT_FALSE(hiddenClicked);
    position.y = 1e6f;
    Pass([&] {
        gui.Window(
            1, {0, 0, 200, 124},
            [&](int) {
                // With the content height given, the clamp needs no earlier pass to measure it:
                // 220 of content in a view of 100 leaves at most 120 to scroll.
                position = gui.BeginScrollView(position, 100, 220);
                gui.EndScrollView();
            },
            "w");
    });
    EXPECT_EQ(position.y, 120);
}

TEST_F(GuiTest, ColourAppliesToWhatFollowsAndResetsEachFrame) {
    Pass([&] {
        gui.Label({0, 0, 1, 1}, "white");
        gui.SetColor({1, 0, 0, 1});
        gui.Label({0, 0, 1, 1}, "red");
    });
    EXPECT_EQ(Only(Kind::Label, "white").color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(Only(Kind::Label, "red").color, (Color{1, 0, 0, 1}));
    Pass([&] { gui.Label({0, 0, 1, 1}, "again"); });
    EXPECT_EQ(Only(Kind::Label, "again").color, (Color{1, 1, 1, 1}));
}

TEST_F(GuiTest, UnbalancedLayoutCallsAreReportedAndHarmless) {
    LogCapture log;
    Pass([&] {
        gui.EndHorizontal();
        gui.EndScrollView();
        gui.Window(
            1, {0, 0, 100, 100}, [&](int) { gui.BeginHorizontal(); }, "w");
        gui.LayoutLabel("after");
    });
    EXPECT_TRUE(log.Contains("EndHorizontal without BeginHorizontal"));
    EXPECT_TRUE(log.Contains("EndScrollView without BeginScrollView"));
    // A row still open at the window's end would otherwise place this label beside the row's
    // content.
    EXPECT_EQ(Only(Kind::Label, "after").rect.y, 0);  // the window's open row ended with it
}

TEST_F(GuiTest, TextIsMeasuredByCharacters) {
    EXPECT_EQ(Gui::MeasureText("abc"), 3 * Gui::kCharWidth);
    // Six bytes of UTF-8, three to a character, so counting bytes would give three times the
    // width.
    EXPECT_EQ(Gui::MeasureText("\xe6\x97\xa5\xe6\x9c\xac"), 2 * Gui::kCharWidth);  // two CJK characters
}

}  // namespace
