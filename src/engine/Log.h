#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hall::engine {

enum class LogType { Log, Warning, Error };

const char* LogTypeName(LogType type);

// The platform log: every line goes to standard error with its level, and to every
// subscriber (the diagnostics console, tests). Callable from any thread; subscribers are
// called on the writing thread, outside the log's lock.
class PlatformLog {
  public:
    using Listener = std::function<void(std::string_view text, std::string_view stack, LogType type)>;

    static void Write(LogType type, std::string_view text, std::string_view stack = {});
    static void Info(std::string_view text) { Write(LogType::Log, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text, std::string_view stack = {}) {
        Write(LogType::Error, text, stack);
    }

    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Standard error output can be switched off (tests that only read subscribers).
    static void SetEchoToStderr(bool echo);

    // A status line kept at the bottom of a terminal: log lines are printed above it and it is
    // drawn again below them. Drawn only when standard error is a terminal; "" removes it.
    static bool StderrIsTerminal();
    static void SetStatusLine(std::string_view text);
    // A plain line on standard error (no level), above the status line.
    static void PrintLine(std::string_view text);
    // The first `columns` display columns of `text` (East Asian wide characters count two;
    // a multi-byte character is never cut; a byte that starts no whole character shows as "?").
    static std::string FitColumns(std::string_view text, int columns);
};

// Collects log lines for the lifetime of the object (tests and tools).
class LogCapture {
  public:
    struct Line {
        LogType type;
        std::string text;
        std::string stack;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

  private:
    struct State;
    std::shared_ptr<State> m_state;
    int m_id;
};

}  // namespace hall::engine
