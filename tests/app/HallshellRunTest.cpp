#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/StalledListener.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code;
    std::string output;
};

// A command's exit code and its standard output and error together.
RunResult RunCommand(const std::string& command) {
    std::string cmd = command + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

RunResult Shell(const std::string& args) {
    return RunCommand(std::string(HALLSHELL_EXE) + " " + args);
}

TEST(HallshellRunTest, StartsUpOnTheVirtualClockAndQuitsByItself) {
    hall::testing::TempDir temp("hall-app-run");
    fs::path dir = temp.path();
    RunResult r = Shell("--virtual-time --seconds 3 --debug --data " + (dir / "data").string() + " --prefs " +
                        (dir / "prefs.sqlite").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("StartUp: adding LuaManager"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("StartUp: adding TimeManager"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ran 90 frames"), std::string::npos) << r.output;
}

TEST(HallshellRunTest, UntilLoginEndsInTheFrameThatOpensTheLoginScene) {
    const char* source = std::getenv("HALL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "run through ctest";
    hall::testing::TempDir temp("hall-app-until-login");
    fs::path dir = temp.path();
    std::string pack = std::string(HALLPACK_EXE) + " package " +
                       (fs::path(source) / "content/sample").string() + " " + (dir / "package").string() +
                       " >/dev/null 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
    RunResult r = Shell("--virtual-time --until-login --seconds 60 --content " + (dir / "package").string() +
                        " --data " + (dir / "data").string() + " --prefs " + (dir / "prefs.sqlite").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("hallshell: login scene 'login' open after"), std::string::npos) << r.output;
    size_t at = r.output.find("ran ");
    ASSERT_NE(at, std::string::npos) << r.output;
    long frames = std::stol(r.output.substr(at + 4));
    EXPECT_LT(frames, 60 * 30) << "it ended at the login scene, long before --seconds";
    EXPECT_NE(r.output.find("login scene after"), std::string::npos) << r.output;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The version check asks a service that never answers; the signal comes while that request
// runs. The run must end at once, not after the request's time-out, and as a normal exit.
TEST(HallshellRunTest, ASignalEndsTheRunWhileATransferIsInProgress) {
    const char* source = std::getenv("HALL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "run through ctest";
    hall::testing::StalledListener service;
    if (!service.Ready()) GTEST_SKIP() << "the loopback backlog did not fill";
    hall::testing::TempDir temp("hall-app-signal");
    fs::path dir = temp.path();
    std::string pack = std::string(HALLPACK_EXE) + " package " +
                       (fs::path(source) / "content/sample").string() + " " + (dir / "package").string() +
                       " >/dev/null 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::path output = dir / ("out" + std::to_string(sig) + ".txt");
        fs::remove_all(dir / "data");
        std::string webUrl =
            "http://127.0.0.1:" + std::to_string(service.Port()) + "/service/sync/resversion?";
        std::string content = (dir / "package").string(), data = (dir / "data").string(),
                    prefs = (dir / "prefs.sqlite").string();
        std::vector<const char*> argv = {HALLSHELL_EXE, "--debug",       "--pref",    "ClientState=true",
                                         "--content",   content.c_str(), "--data",    data.c_str(),
                                         "--prefs",     prefs.c_str(),   "--web-url", webUrl.c_str(),
                                         nullptr};
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            execv(HALLSHELL_EXE, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        using Clock = std::chrono::steady_clock;
        auto until = Clock::now() + std::chrono::seconds(30);
        while (ReadAll(output).find("loginflist URL-->") == std::string::npos && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bool asking = ReadAll(output).find("loginflist URL-->") != std::string::npos;
        kill(pid, sig);
        auto signalled = Clock::now();
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
               Clock::now() < signalled + std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
        std::string out = ReadAll(output);
        ASSERT_TRUE(asking) << out;
        ASSERT_NE(done, 0) << "still running 10 s after the signal\n" << out;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
        // The request's own time-out (5 s) did not end it: the check never failed.
        EXPECT_EQ(out.find("VersionChecker Error"), std::string::npos) << seconds << " s\n" << out;
        EXPECT_NE(out.find("the login scene never opened"), std::string::npos) << out;
    }
}

// PNG: the signature, then the IHDR chunk with the width and height (big-endian).
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(24, '\0');
    in.read(head.data(), 24);
    if (!in || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(head[at]) << 24) |
               (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    return {be(16), be(20)};
}

TEST(HallshellRunTest, AHeadlessRunWritesAScreenshotOfTheLoginScene) {
    const char* source = std::getenv("HALL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "run through ctest";
    hall::testing::TempDir temp("hall-app-screenshot");
    fs::path dir = temp.path();
    std::string pack = std::string(HALLPACK_EXE) + " package " +
                       (fs::path(source) / "content/sample").string() + " " + (dir / "package").string() +
                       " >/dev/null 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
    RunResult r =
        Shell("--headless --virtual-time --until-login --seconds 60 --window-size 320x180 --screenshot " +
              (dir / "login.png").string() + " --content " + (dir / "package").string() + " --data " +
              (dir / "data").string() + " --prefs " + (dir / "prefs.sqlite").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("screenshot: " + (dir / "login.png").string() + " (320x180)"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("login scene after"), std::string::npos) << r.output;
    EXPECT_EQ(PngSize(dir / "login.png"), (std::pair<int, int>{320, 180}));
    EXPECT_FALSE(fs::exists(dir / "login.png.part"));
}

TEST(HallshellRunTest, BadInputGivesAClearMessageAndExitCode2) {
    hall::testing::TempDir temp("hall-app-bad");
    fs::path dir = temp.path();
    std::ofstream(dir / "file") << "x";
    struct Case {
        std::string args;
        int code;
        const char* message;
    };
    std::vector<Case> cases = {
        {"--nope", 2, "unknown option '--nope'"},
        {"--frames", 2, "needs a value"},
        {"--frames 1 --data " + (dir / "file" / "sub").string(), 2, "cannot create the data directory"},
        {"--help", 0, "usage: hallshell"},
        {"--version", 0, "hallshell 0.13.0 (commit "},
        {"--debug=1", 2, "option --debug takes no value\ntry 'hallshell --help'"},
        {"--window --frames 1", 2,
         "--window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"--headless --frames 1 --screenshot " + (dir / "file" / "shot.png").string(), 1,
         "screenshot: cannot write"},
    };
    for (auto& c : cases) {
        // No display, whatever the machine running the tests has.
        RunResult r =
            RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(HALLSHELL_EXE) +
                       " --prefs " + (dir / "p.sqlite").string() + " " + c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(HallshellRunTest, EachToolShowsItsVersionAndPointsABadCommandToHelp) {
    struct Case {
        std::string command;
        int code;
        const char* output;
    };
    const std::string pack = HALLPACK_EXE, dev = HALLDEV_EXE;
    std::vector<Case> cases = {
        {pack + " --version", 0, "hallpack 0.13.0 (commit "},
        {dev + " --version", 0, "halldev 0.13.0 (commit "},
        {pack + " frobnicate", 2, "hallpack: unknown command 'frobnicate'\ntry 'hallpack --help'\n"},
        {dev + " frobnicate", 2, "halldev: unknown command 'frobnicate'\ntry 'halldev --help'\n"},
    };
    for (auto& c : cases) {
        RunResult r = RunCommand(c.command);
        EXPECT_EQ(r.code, c.code) << c.command << "\n" << r.output;
        EXPECT_EQ(r.output.rfind(c.output, 0), 0u) << c.command << "\n" << r.output;
    }
}

TEST(HallshellRunTest, DamagedSettingsFileIsReportedAndTheRunGoesOn) {
    hall::testing::TempDir temp("hall-app-prefs");
    fs::path dir = temp.path();
    std::ofstream(dir / "prefs.sqlite") << std::string(2048, 'z');
    RunResult r = Shell("--virtual-time --frames 3 --data " + (dir / "data").string() + " --prefs " +
                        (dir / "prefs.sqlite").string() + " --pref Version=1.0");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("is not usable"), std::string::npos) << r.output;
}

}  // namespace
