#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Log.h"

namespace hall {

// The shell's filtered logger. A line is written only while debugging is on, its level is
// enabled and its tag occurs in the filter setting (a substring test on the whole setting).
// Callable from any thread.
class GameDebug : public engine::Component {
  public:
    const char* TypeName() const override { return "GameDebug"; }

    static void Log(std::string_view message, std::string_view filter);
    static void LogWarning(std::string_view message, std::string_view filter);
    static void LogError(std::string_view message, std::string_view filter);
    // Traces shown only at the debug log level (not visible to Lua).
    static void LogDebug(std::string_view message, std::string_view filter);
    // An absent message writes empty text; an absent filter lets nothing through.
    static void Write(engine::LogType type, std::optional<std::string_view> message,
                      std::optional<std::string_view> filter);

    // Reading an unset or empty filter first resets it to "Normal".
    static std::string Filter();
    static void SetFilter(std::optional<std::string> filter);
    static bool IsDebug();
    static void SetIsDebug(bool isDebug);
    static bool StaticIsLog();
    static bool StaticIsWarning();
    static bool StaticIsError();
    static void SetStaticIsLog(bool value);
    static void SetStaticIsWarning(bool value);
    static void SetStaticIsError(bool value);
    // Back to the process-start state (tests).
    static void ResetForTests();
    // "HH:mm:ss:fff" of the current local time.
    static std::string TimeStamp();

    // The component's wishes for the three level switches.
    bool IsLog = true;
    bool IsLogWarning = true;
    bool IsLogError = true;

    void Awake() override;
    void Update() override;
};

}  // namespace hall
