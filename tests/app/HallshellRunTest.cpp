/*
 * Runs the built hallshell, hallpack and halldev programs as child processes and checks their exit
 * codes, their output and the files they leave. The suite's set-up packages the sample with
 * hallpack into a folder shared by the tests, and each test gets a further folder of its own for
 * data and settings. Tests of a whole run go through Run, which adds the virtual clock and those
 * paths, while argument tests call RunCommand directly. The signal test forks by itself, because
 * it needs the process id and real time. HALL_SOURCE_DIR must name the source tree.
 */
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
#include <regex>
#include <string>
#include <thread>

#include "support/RunCommand.h"
#include "support/StalledListener.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using RunResult = hall::testing::CommandResult;
using hall::testing::RunCommand;

RunResult Shell(const std::string& args) {
    return RunCommand(std::string(HALLSHELL_EXE) + " " + args);
}

// Trailing newlines are skipped before the line's start is looked for. For "a", newline, "b",
// newline, the last other character is at 2 and the newline before it at 1, so the result is the
// one character from 2, "b". Output that is empty or only newlines gives "", and output without an
// earlier newline is taken from 0.
std::string LastLine(const std::string& output) {
    size_t end = output.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    size_t start = output.rfind('\n', end);
    return output.substr(start == std::string::npos ? 0 : start + 1,
                         end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// The sample packaged once for the suite: "package", and "broken", whose declare script raises.
class HallshellRunTest : public ::testing::Test {
  protected:
    // Static, because it runs once before the suite's first test, when no fixture object exists
    // yet. What it makes is shared, so tests copy a package before they change it.
    static void SetUpTestSuite() {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        s_temp = new hall::testing::TempDir("hall-app-run");
        fs::path sample = fs::path(source) / "content/sample";
        fs::copy(sample, Root() / "broken-src", fs::copy_options::recursive);
        // Only the copy is overwritten, never the sample in the source tree. The unnamed stream
        // closes at the end of the statement, so hallpack reads the whole script.
        std::ofstream(Root() / "broken-src/lua/declare.lua") << "error(\"declare is broken\")\n";
        for (auto [src, out] :
             {std::pair{sample, Root() / "package"}, {Root() / "broken-src", Root() / "broken"}}) {
            std::string pack = std::string(HALLPACK_EXE) + " package " + src.string() + " " + out.string() +
                               " >/dev/null 2>&1";
            // hallpack's own output is thrown away, so a failure shows the command line, which can
            // be run by hand. The broken sample must package without error too: its script raises
            // when it is run, not when it is packed.
            ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
        }
    }
    static void TearDownTestSuite() {
        delete s_temp;
        s_temp = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, since it dereferences s_temp.
    static fs::path Root() { return s_temp->path(); }
    // A run on its own data directory and settings file.
    RunResult Run(const std::string& args) {
        // The folder belongs to the test, not to the single run: two calls of Run in one test
        // share the data directory and the settings file. A test that needs a fresh start must
        // remove them in between.
        fs::path dir = temp.path();
        return Shell("--virtual-time --data " + (dir / "data").string() + " --prefs " +
                     (dir / "prefs.sqlite").string() + " " + args);
    }
    static hall::testing::TempDir* s_temp;
    // GoogleTest builds a new fixture object for each test, so no test sees the data or settings
    // of another.
    hall::testing::TempDir temp{"hall-app-one-run"};
};
hall::testing::TempDir* HallshellRunTest::s_temp = nullptr;

TEST_F(HallshellRunTest, StartsUpOnTheVirtualClockAndQuitsByItself) {
    RunResult r = Run("--seconds 3 --debug --content " + (Root() / "package").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("StartUp: adding LuaManager"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("StartUp: adding TimeManager"), std::string::npos) << r.output;
    // Three seconds of virtual time at 30 frames a second are 90 frames, whatever the speed of the
    // machine.
    EXPECT_NE(r.output.find("ran 90 frames"), std::string::npos) << r.output;
}

TEST_F(HallshellRunTest, UntilLoginEndsInTheFrameThatOpensTheLoginScene) {
    RunResult r = Run("--until-login --seconds 60 --content " + (Root() / "package").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("hallshell: login scene 'login' open after"), std::string::npos) << r.output;
    size_t at = r.output.find("ran ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // at + 4 steps over "ran " to the number, and stol stops at the first character that is not a
    // digit.
    long frames = std::stol(r.output.substr(at + 4));
    // 60 seconds at 30 frames a second would be 1800 frames, so a smaller count shows that
    // --until-login ended the run and not the time limit.
    EXPECT_LT(frames, 60 * 30) << "it ended at the login scene, long before --seconds";
    EXPECT_NE(r.output.find("login scene after"), std::string::npos) << r.output;
}

// Every run that did not end as asked says why in its last line, with or without --debug.
TEST_F(HallshellRunTest, EachFailedRunEndsWithItsCodeAndOneLineSayingWhy) {
    fs::path package = Root() / "package";
    fs::path nested = temp.path() / "nested";
    fs::create_directories(nested);
    // The package lies one level below the folder that is given, so the message can name the
    // subfolder to try instead.
    fs::copy(package, nested / "pkg", fs::copy_options::recursive);
    fs::path damaged = temp.path() / "damaged";
    fs::copy(package, damaged, fs::copy_options::recursive);
    // The copy still has its android/files.txt and so is accepted as a package. The run fails only
    // later, in the unpack, which gives code 4 and not 3.
    fs::remove(damaged / "android/news.txt");
    // A plain file used as a folder: nothing can be created at file/shot.png, so the screenshot
    // case fails whatever the user's permissions are.
    std::ofstream(temp.path() / "file") << "not a folder";
    const std::string content = " --content " + package.string();
    struct Case {
        std::string args;
        int code;
        std::string last;  // the start of the last line
    };
    // The codes in this table: 0 for a run that ended as asked, 1 when a script quit with that
    // code, 3 for a content folder that is absent or not a package, 4 when the login scene did not
    // open, 5 for script errors and 6 for a screenshot that could not be written. Paths are built
    // from the test's folders because the messages repeat them in full.
    std::vector<Case> cases = {
        {"--frames 3" + content, 0, "hallshell: ran 3 frames"},
        {"--frames 3", 3, "hallshell: no content folder: give --content DIR"},
        {"--frames 3 --content " + (temp.path() / "none").string(), 3,
         "hallshell: the content folder " + (temp.path() / "none").string() + " does not exist"},
        {"--frames 3 --content " + (package / "android").string(), 3,
         "hallshell: the content folder " + (package / "android").string() +
             " is not a package (no android/files.txt in it); it looks like a package's android folder: "
             "try --content " +
             package.string()},
        {"--frames 3 --content " + nested.string(), 3,
         "hallshell: the content folder " + nested.string() +
             " is not a package (no android/files.txt in it); "
             "try --content " +
             (nested / "pkg").string()},
        {"--seconds 3 --content " + damaged.string(), 4,
         "hallshell: the login scene never opened: the unpack failed: "},
        {"--seconds 3 --pref ClientState=true --web-url http://127.0.0.1:1/service/sync/resversion?" +
             content,
         4,
         "hallshell: the login scene never opened: the version check failed: "
         "http://127.0.0.1:1/service/sync/resversion?appid="},
        {"--seconds 3 --content " + (Root() / "broken").string(), 5,
         "hallshell: 1 error in the scripts or their callbacks, the first: "},
        {"--seconds 30 --pref AutoLogin=1 --pref HallServer=127.0.0.1:1" + content, 1,
         "hallshell: a script quit with code 1"},
        {"--until-login --frames 2" + content, 4,
         "hallshell: the login scene never opened before the run's end"},
        {"--headless --frames 1 --screenshot " + (temp.path() / "file" / "shot.png").string() + content, 6,
         "hallshell: screenshot: cannot write " + (temp.path() / "file" / "shot.png").string()},
    };
    for (auto& c : cases) {
        // Each case runs twice, since the extra lines of --debug must not push the reason out of
        // the last line.
        for (const char* debug : {"", " --debug"}) {
            // Both runs of a case start without data, so nothing an earlier run unpacked can
            // change how this one ends.
            fs::remove_all(temp.path() / "data");
            fs::remove(temp.path() / "prefs.sqlite");  // --pref values persist
            RunResult r = Run(c.args + debug);
            EXPECT_EQ(r.code, c.code) << c.args << debug << "\n" << r.output;
            // rfind with position 0 can match only at the start, so this is a prefix test. The
            // rest of the line, such as the system's own error text, is left open.
            EXPECT_EQ(LastLine(r.output).rfind(c.last, 0), 0u) << c.args << debug << "\n" << r.output;
        }
    }
    // The loop checks only the start of this message. Here the end is checked too: the script's
    // name and line, its error text, and that the login scene never opened as a result.
    RunResult r = Run("--seconds 3 --content " + (Root() / "broken").string());
    EXPECT_NE(LastLine(r.output).find("declare.lua:1: declare is broken (the login scene never opened)"),
              std::string::npos)
        << r.output;
}

// The log file takes the log lines with their date, time and level, run after run.
TEST_F(HallshellRunTest, TheLogFileGetsDatedLinesAtTheirLevels) {
    fs::path log = temp.path() / "shell.log";
    // Both runs get the same log file, and the checks below count on the second run adding to it
    // and not replacing it.
    const std::string args =
        "--debug --log-file " + log.string() + " --content " + (Root() / "package").string();
    RunResult first = Run("--seconds 2 " + args);
    EXPECT_EQ(first.code, 0) << first.output;
    // The second run is made to fail at its version check: the address is port 1 of the loopback,
    // where the connection is refused. At level error the failure must still reach the log while
    // info lines must not.
    RunResult second =
        Run("--seconds 2 --log-level=error --pref ClientState=true "
            "--web-url=http://127.0.0.1:1/service/sync/resversion? " +
            args);
    EXPECT_EQ(second.code, 4) << second.output;
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // Date, time to the millisecond and offset from UTC, then a space and the message. All lines
    // must have this form, those without a level tag included.
    const std::regex dated(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [+-]\d{4} .*)");
    // The \1 repeats the first number, so only a finished count matches: "12 / 12" does and "11 /
    // 12" does not. That is why one match is expected, however many progress lines there are.
    const std::regex unpackCount(R"(.* \[Info\] .*:  (\d+) / \1$)");
    const std::regex checkError(R"(.* \[Error\] .*:  VersionChecker Error\.+Couldn't connect.*)");
    size_t counts = 0, checkErrors = 0, runEnds = 0;
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, dated)) << line;
        // regex_match gives a bool, which adds 1 for a match and 0 otherwise.
        counts += std::regex_match(line, unpackCount);
        checkErrors += std::regex_match(line, checkError);
        runEnds += line.find("hallshell: ran ") != std::string::npos;
    }
    EXPECT_EQ(counts, 1u) << "the first run's unpack count, at info";
    EXPECT_EQ(checkErrors, 1u) << "the second run's failed check, at error";
    EXPECT_EQ(runEnds, 2u) << "both runs appended";
    // The dated prefix is 30 characters: 10 for the date, a space, 12 for the time, a space, 5 for
    // the offset and a space. Position 30 therefore means that the message follows directly, with
    // no level tag in between.
    EXPECT_EQ(lines.back().find("hallshell: the login scene never opened: the version check failed"), 30u)
        << lines.back();
    // The first "ran" line closes the first run, which ended well and so prints no reason after
    // it. The lines behind it belong to the second run, and none of them may be at info level.
    size_t secondStart = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("hallshell: ran ") != std::string::npos) {
            secondStart = i + 1;
            break;
        }
    for (size_t i = secondStart; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("[Info]"), std::string::npos) << "--log-level=error: " << lines[i];
}

// A file that does not exist yet reads as an empty string, so the signal test can poll the output
// before the child has created it.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The version check asks a service that never answers; the signal comes while that request
// runs. The run must end at once, not after the request's time-out, and as a normal exit.
TEST_F(HallshellRunTest, ASignalEndsTheRunWhileATransferIsInProgress) {
    hall::testing::StalledListener service;
    // Without a full backlog a connection could still be accepted, and the request would not hang
    // as the test needs. That depends on the system, so the test is skipped and not failed.
    if (!service.Ready()) GTEST_SKIP() << "the loopback backlog did not fill";
    fs::path dir = temp.path();
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::path output = dir / ("out" + std::to_string(sig) + ".txt");
        // The second signal must meet the same start-up as the first, so the data of the first run
        // is removed.
        fs::remove_all(dir / "data");
        std::string webUrl =
            "http://127.0.0.1:" + std::to_string(service.Port()) + "/service/sync/resversion?";
        // The strings have names because argv holds only their c_str pointers, which must stay
        // valid until execv.
        std::string content = (Root() / "package").string(), data = (dir / "data").string(),
                    prefs = (dir / "prefs.sqlite").string();
        // The program is started without a shell, so that pid is hallshell itself and the signal
        // reaches it directly. --virtual-time is left out, as the test is about real waiting.
        // execv needs the closing nullptr to find the end of the list.
        std::vector<const char*> argv = {HALLSHELL_EXE, "--debug",       "--pref",    "ClientState=true",
                                         "--content",   content.c_str(), "--data",    data.c_str(),
                                         "--prefs",     prefs.c_str(),   "--web-url", webUrl.c_str(),
                                         nullptr};
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Standard output and standard error go to the same file, which the parent reads while
            // the child is still running.
            dup2(fd, 1);
            dup2(fd, 2);
            execv(HALLSHELL_EXE, const_cast<char* const*>(argv.data()));
            // Reached only if execv failed. _exit leaves the child without running the test
            // program's exit handlers or flushing its copied buffers a second time.
            _exit(127);
        }
        using Clock = std::chrono::steady_clock;
        auto until = Clock::now() + std::chrono::seconds(30);
        // Sending the signal too early would test a run that is not yet asking. The log line with
        // the URL shows that the version check has started, and the 30 seconds keep a run that
        // never gets there from hanging the test.
        while (ReadAll(output).find("loginflist URL-->") == std::string::npos && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Kept for the assertion further down: failing here would return from the test and leave
        // the child running.
        bool asking = ReadAll(output).find("loginflist URL-->") != std::string::npos;
        kill(pid, sig);
        auto signalled = Clock::now();
        int status = 0;
        pid_t done = 0;
        // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended, so
        // the loop stops at the exit or after 10 seconds.
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
               Clock::now() < signalled + std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The child is killed and waited for, so that no process is left behind. done stays 0,
        // which is how the assertion below knows that the signal did not end the run.
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
        std::string out = ReadAll(output);
        ASSERT_TRUE(asking) << out;
        ASSERT_NE(done, 0) << "still running 10 s after the signal\n" << out;
        // WIFEXITED is false for a process that the signal itself killed, so this holds only if
        // hallshell handled the signal and left through a normal exit.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
        // The request's own time-out (5 s) did not end it: the check never failed.
        EXPECT_EQ(out.find("VersionChecker Error"), std::string::npos) << seconds << " s\n" << out;
        // The run says the same as the failed ones with code 4, yet ends with 0, because being
        // asked to stop is no failure.
        EXPECT_NE(out.find("the login scene never opened"), std::string::npos) << out;
    }
}

// PNG: the signature, then the IHDR chunk with the width and height (big-endian).
std::pair<int, int> PngSize(const fs::path& file) {
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // "IHDR" at 12, the width at 16 and the height at 20. A missing, short or different file gives
    // 0 by 0, which no expected size equals.
    std::ifstream in(file, std::ios::binary);
    std::string head(24, '\0');
    in.read(head.data(), 24);
    if (!in || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // The bytes go through unsigned char because a plain char may be negative, and its sign bits
    // would spill over the higher bytes. A width of 320 is stored as 0, 0, 1, 64 and read as 256 +
    // 64.
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(head[at]) << 24) |
               (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    return {be(16), be(20)};
}

TEST_F(HallshellRunTest, AHeadlessRunWritesAScreenshotOfTheLoginScene) {
    fs::path dir = temp.path();
    RunResult r = Run("--headless --until-login --seconds 60 --window-size 320x180 --screenshot " +
                      (dir / "login.png").string() + " --content " + (Root() / "package").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("screenshot: " + (dir / "login.png").string() + " (320x180)"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("login scene after"), std::string::npos) << r.output;
    EXPECT_EQ(PngSize(dir / "login.png"), (std::pair<int, int>{320, 180}));
    // No partly written file may stay beside the finished picture.
    EXPECT_FALSE(fs::exists(dir / "login.png.part"));
}

TEST_F(HallshellRunTest, BadInputGivesAClearMessageAndExitCode2) {
    fs::path dir = temp.path();
    // A plain file where the --data case wants a parent folder, so the data directory cannot be
    // created.
    std::ofstream(dir / "file") << "x";
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const std::string content = " --content " + (Root() / "package").string();
    // Besides the errors with code 2 there are --version and --help, which end with 0. --help is
    // listed several times because each entry checks another piece of the same text.
    std::vector<Case> cases = {
        {"--nope", 2, "hallshell: unknown option '--nope'\ntry 'hallshell --help'\n"},
        {"--frames", 2, "hallshell: option --frames needs a value\n"},
        {"--frames 1 --data " + (dir / "file" / "sub").string(), 2,
         "hallshell: cannot create the data directory"},
        {"--version", 0, "hallshell 0.13.0 (commit "},
        {"--debug=1", 2, "hallshell: option --debug takes no value\ntry 'hallshell --help'\n"},
        {"--log-level=loud", 2, "hallshell: --log-level needs error, warning, info or debug (got 'loud')\n"},
        {"--frames 1 --log-file " + (dir / "no" / "x.log").string() + content, 2,
         "hallshell: cannot open the log file " + (dir / "no" / "x.log").string() + ": "},
        // The help shows the default folders as the environment makes them.
        {"--help", 0, "usage: hallshell"},
        {"--help", 0, "default:\n                       /xdg/data/hallshell/data)"},
        {"--help", 0, "(SQLite; default:\n                       /xdg/config/hallshell/prefs.sqlite)"},
        {"--help", 0, "  4  the login scene never opened because a start-up stage failed"},
        {"--window --frames 1" + content, 2,
         "hallshell: --window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set"},
    };
    // The XDG variables are fixed, so the default folders that the help prints are the same on
    // each machine. Run is not used here: its --data would get in the way of the cases about that
    // option.
    for (auto& c : cases) {
        // No display, whatever the machine running the tests has.
        RunResult r = RunCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=/xdg/data "
            "XDG_CONFIG_HOME=/xdg/config " +
            std::string(HALLSHELL_EXE) + " --prefs " + (dir / "p.sqlite").string() + " " + c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        // The help is long and the expected piece may stand anywhere in it. The other messages
        // must be the first thing printed.
        if (c.args == "--help")
            EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        else
            EXPECT_EQ(r.output.rfind(c.message, 0), 0u) << c.args << "\n" << r.output;
    }
}

// Every tool and command: --opt=value, a short error and a pointer to the command's own help
// for a bad argument, and that help for --help.
TEST_F(HallshellRunTest, EachToolCommandReadsItsArgumentsTheSameWay) {
    struct Case {
        std::string command;
        int code;
        std::string output;  // the start of the output (standard error and output together)
    };
    const std::string pack = HALLPACK_EXE, dev = HALLDEV_EXE;
    const std::string src = (fs::path(std::getenv("HALL_SOURCE_DIR")) / "content/sample").string();
    const std::string out = (temp.path() / "out").string();
    // Gives the two lines a bad argument must print: for "hallpack toc" and "needs a FILE" these
    // are "hallpack toc: needs a FILE" and "try 'hallpack toc --help'". The pointer names the
    // subcommand, not just the tool.
    auto bad = [](const std::string& command, const std::string& message) {
        return command + ": " + message + "\ntry '" + command + " --help'\n";
    };
    // Options are written both as --opt=value and as --opt value, since both forms must be read
    // alike. The halldev cases that start a server pass --seconds=0 so that they return, and port
    // 0 so that they cannot collide with a port in use. Only the package case with --version=7
    // writes to the out folder, which the check after the loop relies on.
    std::vector<Case> cases = {
        {pack + " --version", 0, "hallpack 0.13.0 (commit "},
        {dev + " --version", 0, "halldev 0.13.0 (commit "},
        {pack + " frobnicate", 2, "hallpack: unknown command 'frobnicate'\ntry 'hallpack --help'\n"},
        {dev + " frobnicate", 2, "halldev: unknown command 'frobnicate'\ntry 'halldev --help'\n"},
        {pack + " package --help", 0, "usage: hallpack package "},
        {pack + " package --base-url", 2, bad("hallpack package", "option --base-url needs a value")},
        {pack + " package --version=x " + src + " " + out, 2,
         bad("hallpack package", "--version needs a whole number (got 'x')")},
        {pack + " package --bogus=1", 2, bad("hallpack package", "unknown option '--bogus'")},
        {pack + " package " + src, 2, bad("hallpack package", "needs SRC and OUT")},
        {pack + " package --version=7 --base-url=http://127.0.0.1:1/ " + src + " " + out, 0,
         "hallpack package: "},
        {pack + " publish --help", 0, "usage: hallpack publish "},
        {pack + " publish --force=yes", 2, bad("hallpack publish", "option --force takes no value")},
        {pack + " publish --version=2 --base-url=ftp://h/ " + src + " " + out, 2,
         bad("hallpack publish", "--base-url must start with http:// or https:// (got 'ftp://h/')")},
        {pack + " publish --version 2 " + src + " " + out, 2,
         bad("hallpack publish", "needs --version, --base-url, SRC and OUT")},
        {pack + " scramble --help", 0, "usage: hallpack scramble "},
        {pack + " scramble --restore=1 a b", 2, bad("hallpack scramble", "option --restore takes no value")},
        {pack + " bundle --help", 0, "usage: hallpack bundle "},
        {pack + " bundle a", 2, bad("hallpack bundle", "needs SRC_DIR and OUT_DIR")},
        {pack + " toc --help", 0, "usage: hallpack toc "},
        {pack + " toc", 2, bad("hallpack toc", "needs a FILE")},
        {pack + " verify --help", 0, "usage: hallpack verify "},
        {pack + " verify a b", 2, bad("hallpack verify", "needs HOST_ROOT")},
        {dev + " game --help", 0, "usage: halldev game "},
        {dev + " game --hall-port=99999", 2,
         bad("halldev game", "--hall-port needs a port 0..65535 (got '99999')")},
        {dev + " game --fault nope", 2,
         bad("halldev game", "--fault needs a fault mode that --help lists (got 'nope')")},
        {dev + " game extra", 2, bad("halldev game", "unknown argument 'extra'")},
        {dev + " game --hall-port=0 --room-port=0 --seconds=0 --no-ipv6", 0, "hall-port "},
        {dev + " update --help", 0, "usage: halldev update "},
        {dev + " update --port=x", 2, bad("halldev update", "--port needs a port 0..65535 (got 'x')")},
        {dev + " update", 2, bad("halldev update", "--root needs the folder made by hallpack publish")},
        {dev + " update --root=" + src + " --port=0 --master-port=0 --seconds=0", 0, "port "},
    };
    for (auto& c : cases) {
        RunResult r = RunCommand(c.command);
        EXPECT_EQ(r.code, c.code) << c.command << "\n" << r.output;
        EXPECT_EQ(r.output.rfind(c.output, 0), 0u) << c.command << "\n" << r.output;
    }
    // Exit code 0 alone would not show that the value after the equals sign arrived, so it is
    // looked up in the list that the package command wrote.
    std::ifstream list(temp.path() / "out/android/mainflist.txt");
    std::string first;
    std::getline(list, first);
    EXPECT_EQ(first, "version=7") << "--version=7 was read";
}

TEST_F(HallshellRunTest, DamagedSettingsFileIsReportedAndTheRunGoesOn) {
    // 2048 bytes of "z" are no SQLite database, as such a file starts with a fixed header text.
    // The run also sets a --pref, so the settings are used and not just opened.
    std::ofstream(temp.path() / "prefs.sqlite") << std::string(2048, 'z');
    RunResult r = Run("--frames 3 --pref Version=1.0 --content " + (Root() / "package").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("is not usable"), std::string::npos) << r.output;
}

}  // namespace
