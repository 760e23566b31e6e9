#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace hall::app {

// What the command line asks of the shell.
struct CommandLine {
    std::string contentDir;
    std::string dataDir;
    std::string prefsFile;
    std::string engineDataDir;  // the engine's own data folder (development scripts live below it)
    std::optional<long> frames;
    std::optional<double> seconds;
    bool virtualTime = false;
    bool debug = false;
    bool help = false;
    bool version = false;
    bool untilLogin = false;  // quit once the login scene is open (start-up timing)
    // Window or headless; automatic: a window when a display is available.
    enum class Display { Automatic, Window, Headless };
    Display display = Display::Automatic;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool mute = false;
    std::string screenshot;      // PNG of the login scene (or of the last frame), when set
    double screenshotDelay = 0;  // game seconds from the login scene's opening to the screenshot
    std::vector<std::pair<std::string, std::string>> stringPrefs;
    std::vector<std::pair<std::string, int>> intPrefs;
    // Deployment values: the update service's URL and the master content host.
    std::optional<std::string> webUrl;
    std::optional<std::string> masterAddress;
    // The certificate authorities HTTPS peers are checked against instead of the system's.
    std::optional<std::string> caFile;

    // --lua-api FORMAT [FILE]: write the scripts' API reference (markdown or luals) and quit.
    std::optional<std::string> luaApiFormat;
    std::string luaApiFile;  // empty: standard output
    engine::LogLevel logLevel = engine::LogLevel::Info;
    std::string logFile;  // appended to as well as standard error; "" for none
    // The development loop: a source tree run as it is, restarted when it changes, and ended
    // by the first Lua error when strict.
    std::string devTree;
    bool watch = false;
    bool strict = false;
};

// The process exit codes beside 0 (the run ended as asked) and a script's own
// Application.Quit(code).
enum ExitCode : int {
    kExitBadArguments = 2,  // bad arguments, an unusable data directory or log file
    kExitNoContent = 3,     // the content folder is missing or not a package
    kExitNoLogin = 4,       // the login scene never opened: a start-up stage failed
    kExitScriptErrors = 5,  // errors in scripts or callbacks during the run
    kExitScreenshot = 6,    // --screenshot could not be written
};

// Parses argv; on failure returns nothing and sets `error` to a message for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string Usage();
// Fills unset folders with the user's XDG defaults.
void ApplyDefaults(CommandLine& line);

}  // namespace hall::app
