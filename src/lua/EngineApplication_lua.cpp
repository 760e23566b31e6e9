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

// Asks for the current engine on each call instead of keeping a reference, so an engine has to be
// current when a script uses PlayerPrefs.
engine::Settings& Prefs() {
    return engine::Engine::Current().settings();
}
}  // namespace

// The lambda bodies run later, when a script calls or reads the member. Each Doc text describes
// the class or member named just before it, so a new member goes after the previous member's Doc.
void State::RegisterApplicationClasses() {
    StackGuard guard(L(), "RegisterApplicationClasses");

    // The static properties get a getter and no setter. The getter runs on each read, so scripts
    // see the present value, and an assignment ends in the read-only error of ClassNewIndex.
    Class<engine::Application>("Application")
        .Doc("The running application.")
        // Ends the run at the end of the current frame; the shell then shuts down as on a
        // signal (quit notifications, managers destroyed, the summary line); the optional
        // exit code is what the process returns.
        .Static("Quit",
                [](std::optional<int> exitCode) {
                    engine::Engine& engine = engine::Engine::Current();
                    // Without an argument the stored code is left alone: Quit(3) stores 3, and a
                    // later Quit() does not overwrite it with 0.
                    if (exitCode) engine.application().exitCode = *exitCode;
                    engine.Quit();
                })
        .Doc("Quit([exitCode]): ends the run at the end of this frame; the process returns exitCode.")
        .StaticProperty("persistentDataPath",
                        [] { return engine::Engine::Current().application().persistentDataPath; })
        .Doc("The writable data directory.")
        .StaticProperty("streamingAssetsPath",
                        [] { return engine::Engine::Current().application().streamingAssetsPath; })
        .Doc("The read-only package content folder.")
        .StaticProperty("version", [] { return engine::Engine::Current().application().version; })
        .Doc("The application's version.")
        .StaticProperty("targetFrameRate",
                        [] { return engine::Engine::Current().application().targetFrameRate; })
        .Doc("Frames a second the frame loop aims at.");

    // The C++ type is an empty tag that gives the class an identity of its own; all its members
    // are static.
    Class<PlayerPrefs>("PlayerPrefs")
        .Doc("Persistent settings by key (the settings file).")
        .Static("GetString",
                [](const std::string& key, std::optional<std::string> fallback) {
                    return Prefs().GetString(key, fallback.value_or(""));
                })
        .Doc("GetString(key[, default = \"\"]): the stored text.")
        .Static("SetString",
                [](const std::string& key, const std::string& value) { Prefs().SetString(key, value); })
        .Doc("Stores a text under the key.")
        .Static("GetInt",
                [](const std::string& key, std::optional<int> fallback) {
                    // GetInt("lives", 3) hands 3 to the store as the default and GetInt("lives")
                    // hands it 0; HasKey tells a stored 0 from a missing key.
                    return Prefs().GetInt(key, fallback.value_or(0));
                })
        .Doc("GetInt(key[, default = 0]): the stored integer.")
        .Static("SetInt", [](const std::string& key, int value) { Prefs().SetInt(key, value); })
        .Doc("Stores an integer under the key.")
        .Static("HasKey", [](const std::string& key) { return Prefs().HasKey(key); })
        .Doc("Whether something is stored under the key.")
        .Static("DeleteKey", [](const std::string& key) { Prefs().DeleteKey(key); })
        .Doc("Removes the key.");
}

}  // namespace hall::lua
