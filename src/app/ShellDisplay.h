#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/display/DisplayBackend.h"

namespace hall::app {

// Picks the shell's display from the command line and the environment: a window when asked
// (or, without --window or --headless, when DISPLAY or WAYLAND_DISPLAY is set), an off-screen
// surface when a headless run is to write a screenshot, else nothing (headless).
class ShellDisplay {
  public:
    // nullptr with `error` set when a window was asked for and cannot open (exit code 2); a
    // window that the automatic choice wanted but cannot have falls back to headless with a
    // warning.
    // `window` tells whether a window opened (the shell then plays sound on the device too).
    static std::unique_ptr<engine::DisplayBackend> Open(const CommandLine& line, std::string& error,
                                                        bool& window);
    static bool DisplayAvailable();
};

}  // namespace hall::app
