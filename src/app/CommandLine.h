#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    bool dev = false;
    bool help = false;
    bool version = false;
    bool untilLogin = false;  // quit once the login scene is open (start-up timing)
    std::vector<std::pair<std::string, std::string>> stringPrefs;
    std::vector<std::pair<std::string, int>> intPrefs;
    // Deployment values: the update service's URL and the master content host.
    std::optional<std::string> webUrl;
    std::optional<std::string> masterAddress;
    // The certificate authorities HTTPS peers are checked against instead of the system's.
    std::optional<std::string> caFile;
};

// Parses argv; on failure returns nothing and sets `error` to a message for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string Usage();
// Fills unset folders with the user's XDG defaults.
void ApplyDefaults(CommandLine& line);

}  // namespace hall::app
