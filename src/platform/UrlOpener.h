#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hall {

// Opens web pages with the system's default handler. Only http and https URLs are handed
// over, and the handler is started directly with an argument list, never through a shell, so
// no text of a URL can become a command.
class UrlOpener {
  public:
    // Starts a program: argv[0] is looked up on PATH. True when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static constexpr const char* kHandler = "xdg-open";

    // True when the URL was handed to the handler; a refused or failed one is logged.
    static bool Open(const std::string& url);
    // An http:// or https:// URL (scheme in any case) with something after the scheme and
    // no spaces or control characters.
    static bool IsWebUrl(std::string_view url);

    // Replaces the program starter (tests record instead of starting); null restores the
    // system's. Main thread only.
    static void SetLauncher(Launcher launcher);

    // Starts argv with posix_spawnp and reaps it on a background thread.
    static bool SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace hall
