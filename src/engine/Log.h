#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hall::engine {

// Debug lines are shown only when the level asks for them (--log-level debug).
enum class LogType { Log, Warning, Error, Debug };

const char* LogTypeName(LogType type);
// How much the output shows, least first; subscribers get every line whatever the level.
enum class LogLevel { Error, Warning, Info, Debug };
// "error", "warning", "info" or "debug"; nothing for another text.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

// The platform log: every line at or above the level goes to standard error with its level
// (and to the log file, if one is open), and every line to every subscriber (the diagnostics
// console, tests). Callable from any thread; a line is written whole, never inside another;
// subscribers are called on the writing thread, outside the log's lock.
class PlatformLog {
  public:
    using Listener = std::function<void(std::string_view text, std::string_view stack, LogType type)>;

    static void Write(LogType type, std::string_view text, std::string_view stack = {});
    static void Debug(std::string_view text) { Write(LogType::Debug, text); }
    static void Info(std::string_view text) { Write(LogType::Log, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text, std::string_view stack = {}) {
        Write(LogType::Error, text, stack);
    }

    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Standard error output can be switched off (tests that only read subscribers).
    static void SetEchoToStderr(bool echo);
    // The lowest level written to standard error and the log file (default: info).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Appends every written line to `path` as well, with the date and time (created when
    // missing); "" closes it. The status line never goes there. False and `error` on failure.
    static bool OpenFile(const std::string& path, std::string& error);
    static void CloseFile();

    // A status line kept at the bottom of a terminal: log lines are printed above it and it is
    // drawn again below them. Drawn only when standard error is a terminal; "" removes it.
    static bool StderrIsTerminal();
    static void SetStatusLine(std::string_view text);
    // A plain line on standard error (no level), above the status line; in the log file too.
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
    // The level of the first line holding `fragment`; nothing when no line does.
    std::optional<LogType> TypeOf(std::string_view fragment) const;
    void Clear();

  private:
    struct State;
    std::shared_ptr<State> m_state;
    int m_id;
};

}  // namespace hall::engine
