/*
 * Decides whether a log line is written and stamps it with the local time. The level methods all
 * end in Write, which checks the level switch and the debug switch, then the tag against the
 * filter. The switches are atomics and the filter is a shared pointer behind a lock, so one thread
 * can log while another changes the settings. A live component copies its own fields over the
 * level switches in Awake and Update.
 */
#include "core/GameDebug.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>

namespace hall {

namespace {

std::atomic<bool> g_isDebug{false};
std::atomic<bool> g_isLog{true};
std::atomic<bool> g_isWarning{true};
std::atomic<bool> g_isError{true};

// The filter is one shared string swapped as a whole, so readers on other threads see either
// the old or the new setting.
std::mutex g_filterLock;  // guards g_filter (the pointer, not the string it points to)
std::shared_ptr<const std::string> g_filter = std::make_shared<const std::string>("Normal");

// Returns a share of the string, so the caller can search it after the lock is released even if
// the filter is swapped meanwhile.
std::shared_ptr<const std::string> LoadFilter() {
    std::lock_guard<std::mutex> lock(g_filterLock);
    return g_filter;
}

void StoreFilter(std::shared_ptr<const std::string> value) {
    std::lock_guard<std::mutex> lock(g_filterLock);
    g_filter = std::move(value);
}

}  // namespace

std::string GameDebug::TimeStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The count since the epoch modulo 1000 leaves the part within the second: 1700000000123 gives
    // 123.
    int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d:%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  millis);
    return buffer;
}

void GameDebug::Write(engine::LogType type, std::optional<std::string_view> message,
                      std::optional<std::string_view> filter) {
    bool levelOn = type == engine::LogType::Warning ? g_isWarning.load()
                   : type == engine::LogType::Error ? g_isError.load()
                                                    : g_isLog.load();  // debug lines follow the log switch
    if (!levelOn || !g_isDebug.load()) return;
    if (!filter) return;
    auto setting = LoadFilter();
    // With the setting "NormalNet" the tags "Normal" and "Net" both pass and "Timer" does not. A
    // null setting stops every line.
    if (!setting || setting->find(*filter) == std::string::npos) return;
    std::string line = TimeStamp() + ":  ";
    if (message) line.append(message->data(), message->size());
    engine::PlatformLog::Write(type, line);
}

void GameDebug::Log(std::string_view message, std::string_view filter) {
    Write(engine::LogType::Log, message, filter);
}

void GameDebug::LogWarning(std::string_view message, std::string_view filter) {
    Write(engine::LogType::Warning, message, filter);
}

void GameDebug::LogError(std::string_view message, std::string_view filter) {
    Write(engine::LogType::Error, message, filter);
}

void GameDebug::LogDebug(std::string_view message, std::string_view filter) {
    Write(engine::LogType::Debug, message, filter);
}

std::string GameDebug::Filter() {
    auto setting = LoadFilter();
    if (!setting || setting->empty()) {
        setting = std::make_shared<const std::string>("Normal");
        StoreFilter(setting);
    }
    return *setting;
}

void GameDebug::SetFilter(std::optional<std::string> filter) {
    // No value is stored as a null pointer, which Write treats as blocking until Filter() is read
    // and puts "Normal" back.
    StoreFilter(filter ? std::make_shared<const std::string>(std::move(*filter)) : nullptr);
}

bool GameDebug::IsDebug() {
    return g_isDebug.load();
}
void GameDebug::SetIsDebug(bool isDebug) {
    g_isDebug.store(isDebug);
}
bool GameDebug::StaticIsLog() {
    return g_isLog.load();
}
bool GameDebug::StaticIsWarning() {
    return g_isWarning.load();
}
bool GameDebug::StaticIsError() {
    return g_isError.load();
}
void GameDebug::SetStaticIsLog(bool value) {
    g_isLog.store(value);
}
void GameDebug::SetStaticIsWarning(bool value) {
    g_isWarning.store(value);
}
void GameDebug::SetStaticIsError(bool value) {
    g_isError.store(value);
}

void GameDebug::ResetForTests() {
    g_isDebug = false;
    g_isLog = g_isWarning = g_isError = true;
    StoreFilter(std::make_shared<const std::string>("Normal"));
}

// A filter set before the component wakes is lost here; the debug switch is left as it was.
void GameDebug::Awake() {
    g_isLog = IsLog;
    g_isWarning = IsLogWarning;
    g_isError = IsLogError;
    StoreFilter(std::make_shared<const std::string>("Normal"));
}

void GameDebug::Update() {
    // The component's fields win: a level set through SetStaticIsLog lasts only until the next
    // Update if IsLog differs.
    if (g_isLog != IsLog) g_isLog = IsLog;
    if (g_isWarning != IsLogWarning) g_isWarning = IsLogWarning;
    if (g_isError != IsLogError) g_isError = IsLogError;
}

}  // namespace hall
