// What Lua sees of the application and its persistent settings.
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "lua/ClassBuilder.h"
#include "lua/StackGuard.h"

namespace hall::lua {

namespace {
// Lua's PlayerPrefs: the engine's settings store, by key.
struct PlayerPrefs {};

engine::Settings& Prefs() {
    return engine::Engine::Current().settings();
}
}  // namespace

void State::RegisterApplicationClasses() {
    StackGuard guard(L(), "RegisterApplicationClasses");

    Class<engine::Application>("Application")
        // Ends the run at the end of the current frame; the shell then shuts down as on a
        // signal (quit notifications, managers destroyed, the summary line); the optional
        // exit code is what the process returns.
        .Static("Quit",
                [](std::optional<int> exitCode) {
                    engine::Engine& engine = engine::Engine::Current();
                    if (exitCode) engine.application().exitCode = *exitCode;
                    engine.Quit();
                })
        .StaticProperty("persistentDataPath",
                        [] { return engine::Engine::Current().application().persistentDataPath; })
        .StaticProperty("streamingAssetsPath",
                        [] { return engine::Engine::Current().application().streamingAssetsPath; })
        .StaticProperty("version", [] { return engine::Engine::Current().application().version; })
        .StaticProperty("targetFrameRate",
                        [] { return engine::Engine::Current().application().targetFrameRate; });

    Class<PlayerPrefs>("PlayerPrefs")
        .Static("GetString",
                [](const std::string& key, std::optional<std::string> fallback) {
                    return Prefs().GetString(key, fallback.value_or(""));
                })
        .Static("SetString",
                [](const std::string& key, const std::string& value) { Prefs().SetString(key, value); })
        .Static("GetInt",
                [](const std::string& key, std::optional<int> fallback) {
                    return Prefs().GetInt(key, fallback.value_or(0));
                })
        .Static("SetInt", [](const std::string& key, int value) { Prefs().SetInt(key, value); })
        .Static("HasKey", [](const std::string& key) { return Prefs().HasKey(key); })
        .Static("DeleteKey", [](const std::string& key) { Prefs().DeleteKey(key); });
}

}  // namespace hall::lua
