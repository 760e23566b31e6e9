// A player at the window, end to end: an X server of its own (Xvfb), the real hallshell in
// window mode on the packaged sample with automatic login off, halldev's hall and room servers
// on loopback; xdotool moves the pointer to the guest button's place in the window and clicks,
// and the session logs in to the hall, plays its game and ends the run. Skipped, saying why,
// where Xvfb or xdotool is missing or the X server does not start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "halldev/GameServer.h"
#include "support/TempDir.h"

extern char** environ;

namespace hall {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with its output in `log`; returns its pid (-1 when it cannot start).
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The exit code of a child, waiting at most `limit`; -1 when it did not end in time (then it is
// killed) or did not exit normally.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

// An X server of its own on the first free display number from :90.
class Xvfb {
  public:
    bool Start(const fs::path& dir, std::string& why) {
        for (int number = 90; number < 110; ++number) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            m_display = ":" + std::to_string(number);
            m_pid = Spawn({"Xvfb", m_display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
                          dir / "xvfb.log");
            if (m_pid < 0) break;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (WaitUntil([&] { return fs::exists(socket) || waitpid(m_pid, nullptr, WNOHANG) == m_pid; },
                          10s) &&
                fs::exists(socket))
                return true;
            Stop();
        }
        why = "Xvfb does not start: " + ReadText(dir / "xvfb.log");
        return false;
    }
    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            WaitFor(m_pid, 5s);
        }
        m_pid = -1;
    }
    ~Xvfb() { Stop(); }
    const std::string& display() const { return m_display; }

  private:
    pid_t m_pid = -1;
    std::string m_display;
};

TEST(WindowLoginTest, APlayerClicksTheGuestButtonAndTheSessionLogsInToTheHall) {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/bootstrap)";
    const char* source = std::getenv("HALL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "run through ctest";
    hall::testing::TempDir temp{"hall-window"};
    const fs::path root = temp.path();
    ASSERT_EQ(std::system((std::string(HALLPACK_EXE) + " package " +
                           (fs::path(source) / "content/sample").string() + " " +
                           (root / "package").string() + " >" + (root / "pack.log").string() + " 2>&1")
                              .c_str()),
              0)
        << ReadText(root / "pack.log");

    Xvfb x;
    std::string why;
    if (!x.Start(root, why)) GTEST_SKIP() << why;

    std::string error;
    dev::GameServer::Options roomOptions;
    roomOptions.role = dev::GameServer::Role::Room;
    dev::GameServer room(roomOptions);
    ASSERT_TRUE(room.Start(error)) << error;
    dev::GameServer::Options hallOptions;
    hallOptions.role = dev::GameServer::Role::Hall;
    hallOptions.roomPort = room.Port();
    dev::GameServer hallServer(hallOptions);
    ASSERT_TRUE(hallServer.Start(error)) << error;

    // The window is the canvas's reference size, so a canvas unit is a pixel.
    setenv("DISPLAY", x.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const fs::path log = root / "shell.log";
    pid_t shell = Spawn({HALLSHELL_EXE, "--window", "--window-size", "1136x640", "--mute", "--debug",
                         "--content", (root / "package").string(), "--data", (root / "data").string(),
                         "--prefs", (root / "prefs.sqlite").string(), "--seconds", "60", "--pref",
                         "HallServer=127.0.0.1:" + std::to_string(hallServer.Port()),
                         // No update service here: the lobby waits for a choice instead of installing.
                         "--pref", "HallGames="},
                        log);
    ASSERT_GT(shell, 0);
    const bool waiting = WaitUntil(
        [&] { return ReadText(log).find("sample: the login panel is shown; waiting") != std::string::npos; },
        60s);
    if (!waiting) {
        WaitFor(shell, 1ms);
        FAIL() << "the panel never waited for the player:\n" << ReadText(log);
    }
    // The panel's fade-in has ended; a frame later it is on screen.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(ReadText(log).find("sample: guest login from"), std::string::npos) << "nobody clicked yet";

    // The guest button sits at 50 % of the width and 30 % of the height from the bottom.
    const std::string click =
        "xdotool search --sync --name '^hallshell$' "
        "mousemove --window %1 568 448 sleep 0.3 click 1 >" +
        (root / "xdotool.log").string() + " 2>&1";
    EXPECT_EQ(std::system(click.c_str()), 0) << ReadText(root / "xdotool.log");

    // Logged in and in the lobby: the player's click did it. A signal ends the run as asked.
    const bool inLobby = WaitUntil(
        [&] { return ReadText(log).find("sample: waiting in the lobby") != std::string::npos; }, 60s);
    kill(shell, SIGTERM);
    const int code = WaitFor(shell, 30s);
    const std::string output = ReadText(log);
    EXPECT_TRUE(inLobby) << output;
    EXPECT_EQ(code, 0) << output;
    for (const char* line : {"sample: guest login from BtnGuest", "sample: logged in to the hall as guest",
                             "sample: waiting in the lobby for the player's choice"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    hallServer.Stop();
    room.Stop();
    if (HasFailure()) temp.Keep();
}

}  // namespace
}  // namespace hall
