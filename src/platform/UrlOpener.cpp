#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "core/GameDebug.h"

extern char** environ;

namespace hall {

namespace {

constexpr std::string_view kTag = "Normal";

UrlOpener::Launcher& CurrentLauncher() {
    static UrlOpener::Launcher launcher;
    return launcher;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::IsWebUrl(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithIgnoringCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithIgnoringCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    if (url.size() == schemeLength) return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

void UrlOpener::SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebUrl(url)) {
        GameDebug::LogError("OpenURL refused (only http and https pages are opened): " + url, kTag);
        return false;
    }
    std::vector<std::string> argv{kHandler, url};
    const Launcher& launcher = CurrentLauncher();
    bool started = launcher ? launcher(argv) : SpawnDetached(argv);
    if (!started) GameDebug::LogError("OpenURL could not start " + std::string(kHandler), kTag);
    return started;
}

bool UrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        GameDebug::LogError("OpenURL: posix_spawnp " + argv[0] + ": " + std::strerror(error), kTag);
        return false;
    }
    // The handler may outlive the call (a browser it starts in the foreground); reaping it
    // elsewhere keeps the main thread free and leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace hall
