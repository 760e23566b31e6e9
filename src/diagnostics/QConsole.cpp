/*
 * Collects log messages from any thread and shows them in a scrolling window. A log listener fills
 * a locked inbox; TakeArrivals moves its content into the entry list, which the drawing code reads
 * without a lock. Update, OnGUI and Clear therefore each take the arrivals first. The add-on steps
 * of the frame-rate and memory helpers run before the window is drawn.
 */
#include "diagnostics/QConsole.h"

#include <algorithm>
#include <cmath>

#include "core/GameDebug.h"
#include "diagnostics/DiagnosticsSlots.h"
#include "engine/Engine.h"

namespace hall {

using engine::Gui;

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kYellow{1, 1, 0, 1};
// How far the position is pushed to reach the bottom: the scroll view clamps it.
constexpr float kBottomPerEntry = 100;
}  // namespace

std::shared_ptr<QConsole> QConsole::Create() {
    auto console = std::make_shared<QConsole>(Passkey{});
    // Both steps capture the shared pointer, so the slots keep the console alive even if the
    // caller drops the returned one.
    if (!DiagnosticsSlots::Append([console] { console->Update(); }, [console] { console->OnGUI(); }))
        GameDebug::LogError("QConsole: there is no GameManager to draw in", "Normal");
    return console;
}

QConsole::QConsole(Passkey) : m_inbox(std::make_shared<Inbox>()) {
    const engine::Screen& screen = engine::Engine::Current().screen();
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    // Places the window in the right half with a margin of 20: a 1280 by 720 screen gives x 660, y
    // 20, width 600, height 680.
    windowRect = {w / 2 + 20, 20, w / 2 - 40, h - 40};
    fpsCounter = std::make_unique<FpsCounter>(*this);
    memoryDetector = std::make_unique<MemoryDetector>(*this);
    // The listener holds the inbox rather than the console, so a call on another thread never
    // touches the console's own members and the inbox lives as long as the listener does.
    m_listener = engine::PlatformLog::AddListener(
        [inbox = m_inbox](std::string_view text, std::string_view stack, engine::LogType type) {
            std::lock_guard<std::mutex> lock(inbox->lock);
            inbox->pending.push_back({std::string(text), std::string(stack), type});
        });
}

QConsole::~QConsole() {
    engine::PlatformLog::RemoveListener(m_listener);
}

// The swap keeps the lock short: the log's writers wait only for an exchange of vectors, not for
// the copying into entries.
void QConsole::TakeArrivals() {
    std::vector<ConsoleMessage> arrived;
    {
        std::lock_guard<std::mutex> lock(m_inbox->lock);
        arrived.swap(m_inbox->pending);
    }
    for (ConsoleMessage& m : arrived) {
        // Only neighbours are compared, and only by text. Messages A, A, B, A give the indices 0,
        // 2, 3, so the later A gets a row of its own when collapsed. The test must come before the
        // push, while size() is still the new entry's index.
        if (entries.empty() || entries.back().message != m.message) m_distinct.push_back(entries.size());
        entries.push_back(std::move(m));
    }
}

void QConsole::Clear() {
    // Emptying the inbox first makes messages that are still waiting there vanish too, instead of
    // showing up at the next step.
    TakeArrivals();
    entries.clear();
    m_distinct.clear();
}

void QConsole::Update() {
    TakeArrivals();
    // Runs over a copy, so a step may add to the list without invalidating the loop; an added step
    // first runs on the next pass.
    for (auto& step : std::vector<std::function<void()>>(onUpdateCallback))
        step();
}

void QConsole::OnGUI() {
    TakeArrivals();
    for (auto& step : std::vector<std::function<void()>>(onGUICallback))
        step();
    DrawWindow();
}

std::string QConsole::LineOf(const ConsoleMessage& message) {
    if (message.type == engine::LogType::Error && !message.stackTrace.empty())
        return message.message + " || " + message.stackTrace;
    return message.message;
}

engine::Color QConsole::ColorOf(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
            return kRed;
        case engine::LogType::Warning:
            return kYellow;
        case engine::LogType::Log:
        case engine::LogType::Debug:
            break;
    }
    return kWhite;
}

void QConsole::DrawWindow() {
    Gui& gui = engine::Engine::Current().gui();
    windowRect = gui.Window(
        kWindowId, windowRect,
        [this, &gui](int) {
            DrawEntries();
            gui.BeginHorizontal();
            // Clear comes after DrawEntries has finished its loop, so the row indices never
            // outlive the entries they point to.
            if (gui.LayoutButton(clearLabel)) Clear();
            collapse = gui.LayoutToggle(collapse, collapseLabel, false);
            scrollToBottom = gui.LayoutToggle(scrollToBottom, scrollToBottomLabel, false);
            gui.EndHorizontal();
            gui.DragWindow({0, 0, 10000, 20});
        },
        "Console");
}

void QConsole::DrawEntries() {
    Gui& gui = engine::Engine::Current().gui();
    const float line = Gui::kLineHeight;
    const float viewHeight = std::max(0.0f, windowRect.height - Gui::kTitleHeight - line - Gui::kPadding);
    const size_t rows = collapse ? m_distinct.size() : entries.size();
    engine::Vector2 position = scrollPos;
    // Counts all entries even when collapsed; there are never fewer entries than rows, so the push
    // is at least as far.
    if (scrollToBottom) position.y = static_cast<float>(entries.size()) * kBottomPerEntry;
    scrollPos = gui.BeginScrollView(position, viewHeight, static_cast<float>(rows) * line);

    // Only the rows in view are drawn; spaces stand for the others.
    const size_t first = std::min(rows, static_cast<size_t>(std::floor(scrollPos.y / line)));
    // Rounding down for the first row and up for the last keeps partly visible rows. With a line
    // height of 20, an offset of 50 and a view of 100, rows 2 to 7 are drawn.
    const size_t last = std::min(rows, static_cast<size_t>(std::ceil((scrollPos.y + viewHeight) / line)));
    gui.LayoutSpace(static_cast<float>(first) * line);
    for (size_t row = first; row < last; ++row) {
        const ConsoleMessage& m = entries[collapse ? m_distinct[row] : row];
        gui.SetColor(ColorOf(m.type));
        gui.LayoutLabel(LineOf(m));
    }
    gui.LayoutSpace(static_cast<float>(rows - last) * line);
    gui.SetColor(kWhite);
    gui.EndScrollView();
}

}  // namespace hall
