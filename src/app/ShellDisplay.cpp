/*
 * Chooses between a window, an off-screen surface and no display at all, trying them in that
 * order. Each step that fails either ends the choice with an error, when the window was explicitly
 * asked for, or logs a warning and falls through to the next.
 */
#include "app/ShellDisplay.h"

#include <cstdlib>

#include "engine/Log.h"
#include "engine/display/HeadlessDisplay.h"
#include "engine/display/SdlDisplay.h"

namespace hall::app {

namespace {
bool Set(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v;
}
}  // namespace

bool ShellDisplay::DisplayAvailable() {
    // SDL_VIDEODRIVER names a driver that needs no display server (offscreen, dummy: tests).
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

std::unique_ptr<engine::DisplayBackend> ShellDisplay::Open(const CommandLine& line, std::string& error,
                                                           bool& opened) {
    opened = false;
    engine::SdlDisplay::Options options;
    options.width = line.windowWidth;
    options.height = line.windowHeight;
    options.fullscreen = line.fullscreen;
    bool window = line.display == CommandLine::Display::Window ||
                  (line.display == CommandLine::Display::Automatic && DisplayAvailable());
    if (window) {
        // Only an explicit request gets here without a display, as the automatic choice has
        // already tested for one.
        if (line.display == CommandLine::Display::Window && !DisplayAvailable()) {
            error =
                "--window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set (use --headless)";
            return nullptr;
        }
        std::string why;
        if (auto display = engine::SdlDisplay::Open(options, why)) {
            opened = true;
            return display;
        }
        if (line.display == CommandLine::Display::Window) {
            error = "--window: " + why;
            return nullptr;
        }
        engine::PlatformLog::Warning("display: " + why + "; running headless");
    }
    if (!line.screenshot.empty()) {
        // The same options serve again, so the surface keeps the asked size. `opened` stays false
        // on this path, since no window exists.
        options.window = false;
        std::string why;
        if (auto display = engine::SdlDisplay::Open(options, why)) return display;
        engine::PlatformLog::Warning("display: " + why + "; no screenshot");
    }
    // Reached also when the off-screen surface failed: the run goes on without a picture.
    return std::make_unique<engine::HeadlessDisplay>();
}

}  // namespace hall::app
