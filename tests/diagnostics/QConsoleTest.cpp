/*
 * Runs the in-game console inside a whole engine and checks it through the GUI commands of the
 * last frame. Log messages reach the console's entries when a frame runs, and its OnGUI step draws
 * them as rows in its window, with the frame rate and memory labels outside that window. The
 * console is no component itself: it hands its update and GUI steps to a receiver, played here by
 * Slots, which must be set before the console is created. Clicks, drags and scrolls are injected
 * between frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameDebug.h"
#include "diagnostics/DiagnosticsSlots.h"
#include "diagnostics/QConsole.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Profiler.h"

using namespace hall;
using engine::Gui;
using Kind = Gui::Command::Kind;

namespace {

// Stands in for the game manager's onUpdate and onGUI slots.
class Slots : public engine::Component, public IDiagnosticsSlots {
  public:
    // The stored steps also keep the console alive, so emptying both lists is what lets it go.
    std::vector<DiagnosticsSlots::Step> onUpdate, onGUI;
    void Append(Step u, Step g) override {
        onUpdate.push_back(std::move(u));
        onGUI.push_back(std::move(g));
    }
    void Update() override {
        for (auto& s : onUpdate)
            s();
    }
    void OnGUI() override {
        for (auto& s : onGUI)
            s();
    }
};

class QConsoleTest : public ::testing::Test {
  public:
    // The order matters: Create hands its steps to the receiver of that moment, so the receiver
    // has to be in place by then.
    void SetUp() override {
        engine::PlatformLog::SetEchoToStderr(false);
        slots = engine::GameObject::Create("GameManager")->AddComponent<Slots>();
        DiagnosticsSlots::SetReceiver(slots);
        engine.RunFrame();  // the first frame has no frame time
        console = QConsole::Create();
    }
    // The receiver and the sources outlive a single test. Left in place, the receiver would point
    // to a component that dies with the engine, and a source could refer to a local variable of a
    // finished test.
    void TearDown() override {
        DiagnosticsSlots::SetReceiver(nullptr);
        engine::Profiler::SetAllocatorStatsSource(nullptr);
        engine::Profiler::SetScriptHeapSource(nullptr);
    }

    Gui& gui() { return engine.gui(); }
    // The rows the console's list drew in the last frame, top to bottom.
    std::vector<const Gui::Command*> Rows() {
        std::vector<const Gui::Command*> rows;
        for (const Gui::Command& c : gui().LastFrame())
            if (c.kind == Kind::Label && c.window == QConsole::kWindowId) rows.push_back(&c);
        return rows;
    }
    std::vector<std::string> RowTexts() {
        std::vector<std::string> out;
        for (auto* c : Rows())
            out.push_back(c->text);
        return out;
    }
    // Clicks a control where the last frame drew it (after a frame, so that rows have their shape).
    void Click(Kind kind, const std::string& text) {
        engine.RunFrame();
        auto found = gui().FindInLastFrame(kind, text);
        ASSERT_EQ(found.size(), 1u) << text;
        const engine::Rect r = found.front()->rect;
        gui().InjectClick({r.x + r.width / 2, r.y + r.height / 2});
        engine.RunFrame();
    }
    // Returns the first match in drawing order, or an empty string when no label has the prefix,
    // which then fails the caller's comparison.
    std::string LabelStartingWith(const std::string& prefix) {
        for (const Gui::Command& c : gui().LastFrame())
            if (c.kind == Kind::Label && c.text.rfind(prefix, 0) == 0) return c.text;
        return {};
    }

    engine::Engine engine;
    Slots* slots = nullptr;
    std::shared_ptr<QConsole> console;
};

TEST_F(QConsoleTest, TheWindowStartsOnTheRightHalfOfTheScreen) {
    EXPECT_EQ(console->windowRect, (engine::Rect{660, 20, 600, 680}));
    engine.RunFrame();
    auto windows = gui().FindInLastFrame(Kind::Window, "Console");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->window, QConsole::kWindowId);
    EXPECT_TRUE(console->scrollToBottom);
    EXPECT_FALSE(console->collapse);
}

TEST_F(QConsoleTest, MessagesAreListedInTheColoursOfTheirKind) {
    engine::PlatformLog::Info("hello");
    engine::PlatformLog::Warning("careful");
    engine::PlatformLog::Error("broken");
    engine::PlatformLog::Error("raised", "stack line 1");
    engine.RunFrame();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->text, "hello");
    EXPECT_EQ(rows[0]->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(rows[1]->color, (engine::Color{1, 1, 0, 1}));
    EXPECT_EQ(rows[2]->color, (engine::Color{1, 0, 0, 1}));
    // The stack is joined to its message on one row; the error without a stack gets no separator.
    EXPECT_EQ(rows[3]->text, "raised || stack line 1");
    EXPECT_EQ(rows[3]->color, (engine::Color{1, 0, 0, 1}));
    // The colour is white again after the list.
    EXPECT_EQ(gui().FindInLastFrame(Kind::Button, "Clear").front()->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(QConsoleTest, TheButtonRowCarriesItsLabelsAndTooltips) {
    engine.RunFrame();
    struct Case {
        Kind kind;
        const char* text;
        const char* tooltip;
    };
    for (const Case& c : {Case{Kind::Button, "Clear", "Clear the contents of the console."},
                          Case{Kind::Toggle, "Collapse", "Hide repeated messages."},
                          Case{Kind::Toggle, "ScrollToBottom", "Scroll bar always at bottom"}}) {
        auto found = gui().FindInLastFrame(c.kind, c.text);
        ASSERT_EQ(found.size(), 1u) << c.text;
        EXPECT_EQ(found.front()->tooltip, c.tooltip);
    }
    const auto toggles = gui().FindInLastFrame(Kind::Toggle);
    // A toggle in the row keeps the width of its box, gap and text; only the button may stretch.
    EXPECT_EQ(toggles[0]->rect.width, Gui::kToggleBox + Gui::kSpacing + Gui::MeasureText("Collapse"));
}

TEST_F(QConsoleTest, CollapseHidesOnlyRepeatsInARow) {
    // Each message is compared with the one just before it. The last "same" follows "other", so it
    // stays, and five entries collapse to three rows.
    for (const char* text : {"same", "same", "same", "other", "same"})
        engine::PlatformLog::Info(text);
    engine.RunFrame();
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"same", "same", "same", "other", "same"}));
    Click(Kind::Toggle, "Collapse");
    EXPECT_TRUE(console->collapse);
    // The state changes during Click's second frame, so one more frame shows the whole list drawn
    // in the new state.
    engine.RunFrame();
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"same", "other", "same"}));
    Click(Kind::Toggle, "Collapse");
    engine.RunFrame();
    // Collapsing only filters the drawing. The entries are kept, so all five rows return.
    EXPECT_EQ(RowTexts().size(), 5u);
}

TEST_F(QConsoleTest, ClearEmptiesTheListAndNewMessagesAppearAgain) {
    engine::PlatformLog::Info("before");
    engine.RunFrame();
    Click(Kind::Button, "Clear");
    EXPECT_TRUE(console->Entries().empty());
    engine.RunFrame();
    EXPECT_TRUE(Rows().empty());
    engine::PlatformLog::Info("after");
    engine.RunFrame();
    EXPECT_EQ(RowTexts(), std::vector<std::string>{"after"});
}

TEST_F(QConsoleTest, TheFrameRateLabelShowsThirtyFromTheFirstHalfSecondOn) {
    engine.RunFrame();
    EXPECT_EQ(LabelStartingWith("fps:"), "fps:0");
    auto label = gui().FindInLastFrame(Kind::Label, "fps:0");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label.front()->rect, (engine::Rect{80, 20, 120, 20}));
    EXPECT_EQ(label.front()->color, (engine::Color{0, 0, 0, 1}));
    // At 30 frames a second, 16 frames last 0.533 seconds, enough for the first refresh; until
    // then the label shows 0.
    engine.RunFrames(15);  // 16 frames: just over half a second
    EXPECT_EQ(LabelStartingWith("fps:"), "fps:30");
    int refreshes = 0;
    for (int frame = 0; frame < 90; ++frame) {
        engine.RunFrame();
        EXPECT_EQ(LabelStartingWith("fps:"), "fps:30");
        // The counter's frame count is 0 right after a refresh, so this adds one per refresh. A
        // refresh every 15 or 16 frames gives five or six in 90 frames.
        refreshes += console->fpsCounter->frameCount == 0;
    }
    EXPECT_GE(refreshes, 5);  // about twice a second over three seconds
    EXPECT_LE(refreshes, 6);
}

TEST_F(QConsoleTest, MemoryLabelsShowDecimalMegabytes) {
    engine::Profiler::SetAllocatorStatsSource([] {
        return engine::Profiler::AllocatorStats{123456789, 200000000};
    });
    engine::Profiler::SetScriptHeapSource([] { return size_t{2500000}; }, [] { return size_t{1250000}; });
    engine.RunFrame();
    struct Case {
        const char* text;
        float y;
    };
    // The unused figure is the difference of the other two: 200000000 - 123456789 is 76543211,
    // shown with seven digits as 76.54321.
    for (const Case& c : {Case{"Alloc Memory : 123.4568M", 60}, Case{"Reserved Memory : 200M", 80},
                          Case{"Unused Reserved: 76.54321M", 100}, Case{"Lua Heap : 2.5M", 120},
                          Case{"Lua Used : 1.25M", 140}}) {
        auto found = gui().FindInLastFrame(Kind::Label, c.text);
        ASSERT_EQ(found.size(), 1u) << c.text;
        EXPECT_EQ(found.front()->rect, (engine::Rect{60, c.y, 200, 20}));
        EXPECT_EQ(found.front()->color, (engine::Color{1, 1, 1, 1}));
    }
}

// The allocator's statistics cost more the larger the heap: the labels of every frame share
// one sample a second, and all three figures come from the same sample.
TEST_F(QConsoleTest, MemoryFiguresAreSampledAtMostOnceASecond) {
    int samples = 0;
    engine::Profiler::SetAllocatorStatsSource([&samples] {
        ++samples;
        // Sample n reports n million bytes allocated and 3n million reserved, so the unused label
        // must read 2n. Figures taken from two different samples would break that ratio.
        return engine::Profiler::AllocatorStats{size_t(samples) * 1000000, size_t(samples) * 3000000};
    });
    const auto start = std::chrono::steady_clock::now();
    engine.RunFrames(60);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(samples, 1);
    // The limit follows the real clock, not the engine's frame time: one sample at the start and
    // at most one more for each full second that passed.
    EXPECT_LE(samples, 1 + seconds);
    const std::string shown = std::to_string(samples);
    EXPECT_EQ(LabelStartingWith("Alloc Memory"), "Alloc Memory : " + shown + "M");
    EXPECT_EQ(LabelStartingWith("Unused Reserved"), "Unused Reserved: " + std::to_string(2 * samples) + "M");
}

TEST_F(QConsoleTest, AHundredThousandLinesDrawOnlyWhatTheViewShows) {
    for (int i = 0; i < 100000; ++i)
        engine::PlatformLog::Info("line " + std::to_string(i));
    engine.RunFrame();
    // The most rows that can show at once. With a title and a line of 20 and a padding of 4, as
    // GuiTest's rectangles have them, 636 / 20 is 31.8, rounded up to 32. One more allows for rows
    // cut at both the top and the bottom edge.
    const size_t visible =
        static_cast<size_t>(
            std::ceil((680 - Gui::kTitleHeight - Gui::kLineHeight - Gui::kPadding) / Gui::kLineHeight)) +
        1;
    std::vector<std::string> rows = RowTexts();
    ASSERT_LE(rows.size(), visible);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "line 99999");  // held at the bottom

    // Scrolling back to the top by hand shows the first lines.
    Click(Kind::Toggle, "ScrollToBottom");
    const auto view = gui().FindInLastFrame(Kind::ScrollView).front()->rect;
    // The pointer must be inside the view for the scroll to count. The huge negative amount is
    // clamped, so the position ends at exactly 0.
    gui().InjectScroll({view.x + 10, view.y + 10}, -1e9f);
    engine.RunFrame();
    rows = RowTexts();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "line 0");
    EXPECT_LE(rows.size(), visible);
    EXPECT_EQ(console->scrollPos.y, 0);
    engine.RunFrame();  // the user's position is kept
    EXPECT_EQ(RowTexts().front(), "line 0");
}

TEST_F(QConsoleTest, DraggingTheTitleStripMovesTheWindow) {
    engine.RunFrame();
    // The point (700, 25) is on the title strip at the window's top. The pointer travels by (-100,
    // 100), which takes the corner from (660, 20) to (560, 120).
    gui().InjectDrag({700, 25}, {600, 125});
    engine.RunFrame();
    EXPECT_EQ(console->windowRect, (engine::Rect{560, 120, 600, 680}));
}

TEST_F(QConsoleTest, MessagesFromOtherThreadsArriveAtTheNextStep) {
    std::thread writer([] {
        for (int i = 0; i < 100; ++i)
            engine::PlatformLog::Info("worker " + std::to_string(i));
    });
    // Joining before the frame makes the count exact: all 100 messages are logged by the time the
    // frame runs.
    writer.join();
    engine.RunFrame();
    EXPECT_EQ(console->Entries().size(), 100u);
    EXPECT_EQ(console->Entries().back().message, "worker 99");
}

TEST_F(QConsoleTest, TheSlotsKeepTheConsoleAlive) {
    std::weak_ptr<QConsole> weak = console;
    // Drops the test's own reference, so from here only the steps held by the slots keep the
    // console.
    console.reset();
    engine::PlatformLog::Info("still listening");
    engine.RunFrame();
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->Entries().back().message, "still listening");
    slots->onUpdate.clear();
    slots->onGUI.clear();
    EXPECT_TRUE(weak.expired());
    engine::PlatformLog::Info("nobody listens");  // the listener went with the console
}

TEST_F(QConsoleTest, WithoutAGameManagerTheConsoleSaysSo) {
    DiagnosticsSlots::SetReceiver(nullptr);
    GameDebug::SetIsDebug(true);
    // The capture has to start before Create, since the message is logged while the console is
    // being created.
    engine::LogCapture log;
    auto lonely = QConsole::Create();
    GameDebug::ResetForTests();
    EXPECT_TRUE(log.Contains("no GameManager"));
}

}  // namespace
