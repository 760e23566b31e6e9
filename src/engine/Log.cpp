/*
 * Formats log lines, writes them to standard error and the optional log file under one lock, then
 * hands them to the listeners with no lock held. The level and the echo flag limit only the
 * output, so listeners also get lines that are not shown. The status line is kept as the text last
 * drawn, so that a writer can erase it, print above it and draw it again in one go. LogCapture is
 * a listener of this kind, which stores copies of the lines and searches them.
 */
#include "engine/Log.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

namespace hall::engine {

namespace {

struct LogState {
    std::mutex listenersLock;  // guards listeners and nextId
    // Held by shared_ptr so that Write can copy the list and call a listener even if its entry is
    // erased meanwhile. Ids only grow, so the map's order is the order of registration.
    std::map<int, std::shared_ptr<PlatformLog::Listener>> listeners;
    int nextId = 1;
    std::mutex stderrLock;  // keeps lines whole on standard error and in the file; guards status, file
    std::string status;     // the status line as drawn (fitted to the terminal)
    int file = -1;          // the log file, opened for appending
    std::atomic<bool> echo{true};
    std::atomic<LogLevel> level{LogLevel::Info};
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

// The least verbose level that shows a line of this type.
LogLevel LevelOf(LogType type) {
    // There is no default case; the return after the switch serves only values outside the
    // enumerators.
    switch (type) {
        case LogType::Error:
            return LogLevel::Error;
        case LogType::Warning:
            return LogLevel::Warning;
        case LogType::Log:
            return LogLevel::Info;
        case LogType::Debug:
            return LogLevel::Debug;
    }
    return LogLevel::Info;
}

// "2026-01-31 23:59:59.123 +0100 " in local time.
std::string FileTimeStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[40];
    size_t n = std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    // Taken from the same `now` as the seconds, so both parts name one instant: a count of
    // 1700000000123 ms gives 123.
    int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    char zone[8];
    std::strftime(zone, sizeof zone, "%z", &local);
    char out[64];
    std::snprintf(out, sizeof out, "%.*s.%03d %s ", static_cast<int>(n), date, millis, zone);
    return out;
}

// One write() per line, so that no other writer's bytes land inside it (O_APPEND).
void WriteWhole(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // Interrupted by a signal before anything was written: try again from the same offset.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk must not stop the program it logs for
        // write() may take only part of the bytes; the next round goes on after them.
        done += static_cast<size_t>(n);
    }
}

// Called with stderrLock held.
void AppendToFile(LogState& state, std::string_view level, std::string_view text, std::string_view stack) {
    if (state.file < 0) return;
    std::string line = FileTimeStamp();
    // PrintLine passes no level, and its lines then get no bracketed prefix.
    if (!level.empty()) line.append("[").append(level).append("] ");
    line.append(text).append("\n");
    if (!stack.empty()) line.append(stack).append("\n");
    WriteWhole(state.file, line);
}

}  // namespace

// The match is exact and case-sensitive: "Info" gives nothing.
std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    if (name == "error") return LogLevel::Error;
    if (name == "warning") return LogLevel::Warning;
    if (name == "info") return LogLevel::Info;
    if (name == "debug") return LogLevel::Debug;
    return std::nullopt;
}

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Info";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Debug:
            return "Debug";
    }
    return "Info";
}

void PlatformLog::Write(LogType type, std::string_view text, std::string_view stack) {
    LogState& state = State();
    // Levels are declared least verbose first, so at Warning (1) an Error (0) passes and an Info
    // (2) does not.
    if (LevelOf(type) <= state.level.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(state.stderrLock);
        AppendToFile(state, LogTypeName(type), text, stack);
        if (state.echo.load(std::memory_order_relaxed)) {
            // Goes to column 0 and clears the row. A status is only stored for a terminal, so
            // redirected output gets no escape codes from here. Erasing, line and redrawn status
            // go out in a single fwrite.
            std::string line = state.status.empty() ? "" : "\r\033[K";
            line.append("[").append(LogTypeName(type)).append("] ").append(text).append("\n");
            if (!stack.empty()) line.append(stack).append("\n");
            line += state.status;
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
        }
    }
    // Calling from a copy lets a listener log, add or remove listeners itself without locking
    // listenersLock twice.
    std::vector<std::shared_ptr<Listener>> listeners;
    {
        std::lock_guard<std::mutex> lock(state.listenersLock);
        listeners.reserve(state.listeners.size());
        for (auto& [id, listener] : state.listeners)
            listeners.push_back(listener);
    }
    for (auto& listener : listeners)
        (*listener)(text, stack, type);
}

int PlatformLog::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.listenersLock);
    int id = state.nextId++;
    state.listeners[id] = std::make_shared<Listener>(std::move(listener));
    return id;
}

// A Write that has already copied the list may still call the listener after this returns, so
// whatever it uses must outlive such a call.
void PlatformLog::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.listenersLock);
    state.listeners.erase(id);
}

void PlatformLog::SetEchoToStderr(bool echo) {
    State().echo.store(echo);
}

void PlatformLog::SetLevel(LogLevel level) {
    State().level.store(level);
}

LogLevel PlatformLog::Level() {
    return State().level.load();
}

bool PlatformLog::OpenFile(const std::string& path, std::string& error) {
    // An empty path leaves -1 here, which below closes the current file and turns file output off.
    int fd = -1;
    if (!path.empty()) {
        // Opened before the lock is taken and before the old file is closed, so a failure leaves
        // the current log file in use.
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = "cannot open the log file " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.stderrLock);
    if (state.file >= 0) ::close(state.file);
    state.file = fd;
    return true;
}

void PlatformLog::CloseFile() {
    std::string unused;
    OpenFile("", unused);
}

bool PlatformLog::StderrIsTerminal() {
    // Asked once, at the first call; redirecting standard error later does not change the answer.
    static const bool terminal = isatty(STDERR_FILENO) == 1;
    return terminal;
}

namespace {
int TerminalColumns() {
    winsize size{};
    // The call fails when standard error is no terminal, and a terminal may report 0 columns; both
    // fall back to 80.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// Decodes one UTF-8 sequence at `i`; returns its length (1 for a broken byte).
size_t Utf8Sequence(std::string_view text, size_t i, char32_t& code) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The leading bits give the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. For example
    // 0xE4 >> 4 is 14, so three bytes.
    size_t length = byte < 0x80         ? 1
                    : (byte >> 5) == 6  ? 2
                    : (byte >> 4) == 14 ? 3
                    : (byte >> 3) == 30 ? 4
                                        : 1;
    // A sequence cut off by the end of the text counts as a broken byte, which also keeps the loop
    // below inside the text.
    if (i + length > text.size()) length = 1;
    // Keeps the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4. E4 B8 AD starts with 4, then becomes 0x138 and finally 0x4E2D.
    code = length == 1 ? byte : byte & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            // Only the first byte is given up, so decoding resumes at the very next one, which may
            // start a whole character.
            code = byte;
            return 1;
        }
        code = (code << 6) | (next & 0x3F);
    }
    return length;
}

bool IsWide(char32_t code) {
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
           (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
           (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
}
}  // namespace

std::string PlatformLog::FitColumns(std::string_view text, int columns) {
    std::string out;
    int used = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        size_t length = Utf8Sequence(text, i, code);
        if (code < 0x20 || code == 0x7F) {  // control characters would move the cursor
            i += length;
            continue;
        }
        int width = IsWide(code) ? 2 : 1;
        // Stops at the first character that does not fit, even if a narrower one follows. With 3
        // columns, one Latin letter and one wide character fit (1 + 2), and a second wide one
        // would need 5.
        if (used + width > columns) break;
        bool broken = length == 1 && code >= 0x80;
        if (broken)
            out += '?';  // a byte that starts no whole character
        else
            out.append(text.substr(i, length));
        used += width;
        i += length;
    }
    return out;
}

void PlatformLog::SetStatusLine(std::string_view text) {
    LogState& state = State();
    if (!StderrIsTerminal() || !state.echo.load(std::memory_order_relaxed)) return;
    // One column stays free: a line filling the last column could wrap, and the erase sequence
    // clears a single row only.
    std::string fitted = FitColumns(text, TerminalColumns() - 1);
    std::lock_guard<std::mutex> lock(state.stderrLock);
    // An unchanged status is not drawn again, so frequent calls with the same text cost no output.
    if (fitted == state.status) return;
    std::fputs("\r\033[K", stderr);
    std::fputs(fitted.c_str(), stderr);
    std::fflush(stderr);
    state.status = std::move(fitted);
}

// Depends on neither the level nor the echo flag, and listeners do not receive the line.
void PlatformLog::PrintLine(std::string_view text) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.stderrLock);
    AppendToFile(state, {}, text, {});
    std::string line = state.status.empty() ? "" : "\r\033[K";
    line.append(text).append("\n");
    line += state.status;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

struct LogCapture::State {
    mutable std::mutex linesLock;  // guards lines
    std::vector<Line> lines;
};

LogCapture::LogCapture() : m_state(std::make_shared<State>()) {
    // The listener captures this copy and not `this`, so a call still running on another thread
    // keeps the lines and their lock alive after the LogCapture is gone.
    std::shared_ptr<State> state = m_state;
    m_id = PlatformLog::AddListener([state](std::string_view text, std::string_view stack, LogType type) {
        std::lock_guard<std::mutex> lock(state->linesLock);
        state->lines.push_back({type, std::string(text), std::string(stack)});
    });
}

LogCapture::~LogCapture() {
    PlatformLog::RemoveListener(m_id);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(m_state->linesLock);
    return m_state->lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences, and looks at the text but not the stack. An empty fragment
// matches every line.
size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(m_state->linesLock);
    size_t n = 0;
    for (auto& line : m_state->lines)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

std::optional<LogType> LogCapture::TypeOf(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(m_state->linesLock);
    for (auto& line : m_state->lines)
        if (line.text.find(fragment) != std::string::npos) return line.type;
    return std::nullopt;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_state->linesLock);
    m_state->lines.clear();
}

}  // namespace hall::engine
