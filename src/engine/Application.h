#pragma once

#include <string>

namespace hall::engine {

// Platform identity, paths and frame-rate target.
struct Application {
    enum class Platform { Desktop, Android, IPhone };
    Platform platform = Platform::Desktop;
    std::string dataPath;             // the engine's own data folder (development source tree on the desktop)
    std::string persistentDataPath;   // the writable data directory (ends without "/")
    std::string streamingAssetsPath;  // the package content (read-only)
    std::string version = "1.0.0";
    int targetFrameRate = -1;  // -1: platform default
    bool internetReachable = true;
    int exitCode = 0;  // what the process returns when the run ends (set by the scripts' Quit)
};

// Screen settings of the desktop platform.
struct Screen {
    int width = 1280;
    int height = 720;
    int sleepTimeout = -2;  // -2: system setting, -1: never sleep
};

}  // namespace hall::engine
