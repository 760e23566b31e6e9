#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "diagnostics/FpsCounter.h"
#include "diagnostics/MemoryDetector.h"
#include "engine/Gui.h"
#include "engine/Log.h"
#include "engine/Math.h"

namespace hall {

struct ConsoleMessage {
    std::string message;
    std::string stackTrace;
    engine::LogType type;
};

// The testers' on-screen console: a movable window listing every message of the engine's log,
// with the frame-rate and memory labels beside it. Made by the scripts; it draws in the game
// manager's GUI passes and lives as long as its slots there hold it. Only the rows the scroll
// view shows are drawn, so a long log costs nothing per frame.
class QConsole : public std::enable_shared_from_this<QConsole> {
    struct Passkey {};

  public:
    static constexpr int kWindowId = 123456;

    // Makes a console and appends its frame and GUI steps to the game manager's slots.
    static std::shared_ptr<QConsole> Create();

    explicit QConsole(Passkey);
    ~QConsole();
    QConsole(const QConsole&) = delete;
    QConsole& operator=(const QConsole&) = delete;

    // The frame step and the GUI step.
    void Update();
    void OnGUI();
    // What the "Clear" button does.
    void Clear();

    // Messages in arrival order (the log may be written on any thread; they arrive here at the
    // console's next step).
    const std::vector<ConsoleMessage>& Entries() const { return entries; }
    // The text a row shows: an exception (an error reported with its stack trace) is
    // text + " || " + stack trace.
    static std::string LineOf(const ConsoleMessage& message);
    static engine::Color ColorOf(engine::LogType type);

    bool scrollToBottom = true;
    bool collapse = false;
    engine::Vector2 scrollPos;
    engine::Rect windowRect;
    engine::Gui::Content clearLabel{"Clear", "Clear the contents of the console."};
    engine::Gui::Content collapseLabel{"Collapse", "Hide repeated messages."};
    engine::Gui::Content scrollToBottomLabel{"ScrollToBottom", "Scroll bar always at bottom"};
    std::vector<std::function<void()>> onUpdateCallback;
    std::vector<std::function<void()>> onGUICallback;
    std::unique_ptr<FpsCounter> fpsCounter;
    std::unique_ptr<MemoryDetector> memoryDetector;

  private:
    struct Inbox {
        std::mutex lock;  // guards pending
        std::vector<ConsoleMessage> pending;
    };

    void TakeArrivals();
    void DrawWindow();
    void DrawEntries();

    std::vector<ConsoleMessage> entries;
    std::vector<size_t> m_distinct;  // entries whose text differs from the one before
    std::shared_ptr<Inbox> m_inbox;
    int m_listener = 0;
};

}  // namespace hall
