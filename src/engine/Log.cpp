#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace hall::engine {

namespace {

struct LogState {
    std::mutex listenersLock;  // guards listeners and nextId
    std::map<int, std::shared_ptr<PlatformLog::Listener>> listeners;
    int nextId = 1;
    std::mutex stderrLock;  // keeps lines whole on standard error
    std::atomic<bool> echo{true};
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Info";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
    }
    return "Info";
}

void PlatformLog::Write(LogType type, std::string_view text, std::string_view stack) {
    LogState& state = State();
    if (state.echo.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(state.stderrLock);
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(text.size()), text.data());
        if (!stack.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(stack.size()), stack.data());
    }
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

void PlatformLog::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.listenersLock);
    state.listeners.erase(id);
}

void PlatformLog::SetEchoToStderr(bool echo) {
    State().echo.store(echo);
}

struct LogCapture::State {
    mutable std::mutex linesLock;  // guards lines
    std::vector<Line> lines;
};

LogCapture::LogCapture() : m_state(std::make_shared<State>()) {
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

size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(m_state->linesLock);
    size_t n = 0;
    for (auto& line : m_state->lines)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_state->linesLock);
    m_state->lines.clear();
}

}  // namespace hall::engine
