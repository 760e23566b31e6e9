// hallshell --dev on copies of the sample's source tree: the run reaches the login scene with
// nothing packed and nothing written into the tree, --watch restarts edited scripts and waits
// out a broken edit, and Lua errors name their file and line (--strict ends the run on them).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "halldev/GameServer.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program; posix_spawn is given it so that the child inherits
// the test's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Empty when HALL_SOURCE_DIR is not set, which SetUp turns into a failure.
std::string SampleTree() {
    const char* source = std::getenv("HALL_SOURCE_DIR");
    return source ? (fs::path(source) / "content/sample").string() : std::string();
}

// A file that cannot be opened reads as empty text, so the log may be polled before the child has
// created it.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and the shell can read the full text once the call returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Changes the first occurrence only. The assertion catches a sample that no longer holds the
// expected text, but it returns from this helper alone: the calling test goes on, marked as
// failed.
void Replace(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    WriteText(path, text.replace(at, from.size(), to));
}

// Every file of a tree with its size and modification time.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Listing(const fs::path& root) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    // Folders are listed too, with size 0. Their modification time changes when an entry is added
    // or removed, so comparing two listings shows more than edits to existing files.
    for (auto& entry : fs::recursive_directory_iterator(root))
        files[fs::relative(entry.path(), root).string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                                            entry.last_write_time()};
    return files;
}

using RunResult = hall::testing::CommandResult;

RunResult Shell(const std::string& args) {
    return hall::testing::RunCommand(std::string(HALLSHELL_EXE) + " " + args);
}

// A hallshell running in the background on the real clock, its output going to a file.
class Running {
  public:
    Running(const std::vector<std::string>& args, const fs::path& log) : m_log(log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The actions run in the order they were added, so descriptor 1 must already be the log
        // when it is copied to 2. Both streams then share one file offset and do not overwrite
        // each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // Owns the strings argv points into. It is filled completely before the pointers are
        // taken, as growing it later could move the strings, and it has to live until the spawn
        // call returns.
        std::vector<std::string> all{HALLSHELL_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The pid is unspecified after a failed spawn; -1 makes started() false and keeps Stop()
        // from signalling anything.
        if (posix_spawn(&m_pid, HALLSHELL_EXE, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // An ASSERT that leaves a test early still ends and reaps the child here.
    ~Running() { Stop(); }

    bool started() const { return m_pid > 0; }
    std::string Output() const { return ReadText(m_log); }
    // Waits until `text` appears in the output after `from`; its position, or npos at the time-out
    // (a generous one: the test is about what happens, the benchmark about how fast).
    size_t WaitFor(const std::string& text, size_t from = 0) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::string out = Output();
            if (size_t at = out.find(text, from); at != std::string::npos) return at;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string::npos;
    }
    // Asks the shell to quit; its exit code.
    int Stop() {
        // Makes a second call harmless: after an explicit Stop() the destructor lands here and
        // gets the remembered code.
        if (m_pid <= 0) return m_code;
        kill(m_pid, SIGTERM);
        int status = 0;
        // A signal can interrupt the wait before the child has ended, in which case it is simply
        // repeated.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Once reaped, the pid may be given to another process, so it must not be signalled again.
        m_pid = -1;
        // A child killed by a signal has no exit code and counts as -1, which keeps it apart from
        // a normal exit.
        m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_code;
    }

  private:
    fs::path m_log;
    pid_t m_pid = -1;
    int m_code = -1;
};

// Each test gets its own fixture and so a fresh copy of the sample, which it may edit or delete
// without touching the source.
class DevLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(SampleTree().empty()) << "run through ctest";
        fs::copy(SampleTree(), tree, fs::copy_options::recursive);
    }
    std::string Folders() const {
        return "--data " + (temp.path() / "data").string() + " --prefs " +
               (temp.path() / "prefs.sqlite").string();
    }
    std::vector<std::string> FolderArgs() const {
        return {"--data", (temp.path() / "data").string(), "--prefs",
                (temp.path() / "prefs.sqlite").string()};
    }

    // Must stay declared before `tree`, whose initializer calls temp.path(); members are
    // initialized in declaration order.
    hall::testing::TempDir temp{"hall-devloop"};
    fs::path tree = temp.path() / "tree";
};

TEST_F(DevLoopTest, RunsTheSourceTreeToTheLoginSceneWithoutPackingOrWritingIntoIt) {
    auto before = Listing(tree);
    RunResult r =
        Shell("--dev " + tree.string() + " --virtual-time --until-login --seconds 60 --debug " + Folders());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("hallshell: login scene 'login' open after"), std::string::npos) << r.output;
    // The plain scripts ran (the sample says where its scripts came from) and the bundles of
    // the login scene were built from their sources.
    EXPECT_NE(r.output.find("sample: Main started"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("sample: Init"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[Error]"), std::string::npos) << r.output;
    EXPECT_EQ(Listing(tree), before) << "nothing is written into the source tree";
    // The tree's files are the data directory's; nothing of an installed form is there.
    EXPECT_EQ(ReadText(temp.path() / "data/news.txt"), ReadText(tree / "files/news.txt"));
    EXPECT_FALSE(fs::exists(temp.path() / "data/lua"));
    EXPECT_FALSE(fs::exists(temp.path() / "data/res"));
}

TEST_F(DevLoopTest, TheSampleSessionRunsFromTheSourceTreeAgainstTheLocalHall) {
    std::string error;
    hall::dev::GameServer::Options roomOptions;
    roomOptions.role = hall::dev::GameServer::Role::Room;
    hall::dev::GameServer room(roomOptions);
    // The room server starts first because the hall server's options need the port it got.
    ASSERT_TRUE(room.Start(error)) << error;
    hall::dev::GameServer::Options hallOptions;
    hallOptions.role = hall::dev::GameServer::Role::Hall;
    hallOptions.roomPort = room.Port();
    hall::dev::GameServer hall(hallOptions);
    ASSERT_TRUE(hall.Start(error)) << error;
    RunResult r = Shell("--dev " + tree.string() +
                        " --seconds 60 --debug --strict --pref AutoLogin=1 --pref HallServer=127.0.0.1:" +
                        std::to_string(hall.Port()) + " " + Folders());
    hall.Stop();
    room.Stop();
    // Under --strict this also shows that the session raised no Lua error, as such a run ends with
    // 5.
    EXPECT_EQ(r.code, 0) << r.output;
    size_t login = r.output.find("hallshell: login scene 'login' open after");
    ASSERT_NE(login, std::string::npos) << r.output;
    // Searching from the login line on checks the order as well: the summary has to come after the
    // scene opened.
    EXPECT_NE(r.output.find("sample: summary: logged in as guest", login), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scripts version 1"), std::string::npos) << r.output;
}

TEST_F(DevLoopTest, BadTreesAreNamedAndNeverCrashTheShell) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string args;
        int code;
        std::vector<std::string> messages;
    };
    // Code 2 is for a tree that cannot be run at all. The broken bundle still ends with 0, though
    // the login scene never opens, because no script failed; the broken script ends with 5.
    std::vector<Case> cases = {
        {"no Main.lua",
         [](const fs::path& t) { fs::remove(t / "lua/Main.lua"); },
         "",
         2,
         {"lua/Main.lua: no such script", "lua/Main.lua is missing"}},
        {"not a folder", [](const fs::path& t) { fs::remove_all(t); }, "", 2, {": not a folder"}},
        {"a bundle source that does not parse",
         [](const fs::path& t) { WriteText(t / "bundles/login/scene/login.bundle.json", "{\"assets\": [}"); },
         "--seconds 3",
         0,
         {"login.bundle.json: not valid JSON", "the login scene never opened"}},
        {"a script that fails while loading",
         [](const fs::path& t) { Replace(t / "lua/init.lua", "function", "function function"); },
         "--seconds 3",
         5,  // errors in the scripts during the run
         {"lua/init.lua:", "stack traceback:", "the login scene never opened"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the damage of the case before. The removal is needed even when the tree still
        // exists, since a copy without an overwrite option fails on files already there.
        fs::remove_all(tree);
        fs::copy(SampleTree(), tree, fs::copy_options::recursive);
        c.damage(tree);
        RunResult r = Shell("--dev " + tree.string() + " --virtual-time " + c.args + " " + Folders());
        EXPECT_EQ(r.code, c.code) << r.output;
        for (const std::string& m : c.messages)
            EXPECT_NE(r.output.find(m), std::string::npos) << m << "\n" << r.output;
    }
}

TEST_F(DevLoopTest, LuaErrorsShowFileLineAndTracebackAndStrictEndsTheRunOnTheFirst) {
    struct Case {
        const char* where;
        std::string code;  // appended to Main()
        std::string shown;
    };
    std::vector<Case> cases = {
        {"a frame callback", "UpdateBeat:Add(function() error('beat failed') end)", "Main.lua:"},
        {"a coroutine", "coroutine.start(function() coroutine.step(2) error('task failed') end)",
         "Main.lua:"},
        {"loading a module", "require('NoSuchModule')", "module 'NoSuchModule' not found"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Puts the failing code in as the first statement of Main(). The same text is cut out
        // again after both runs, so the next case starts from the original script.
        Replace(tree / "lua/Main.lua", "function Main()\n", "function Main()\n    " + c.code + "\n");
        for (bool strict : {false, true}) {
            RunResult r = Shell("--dev " + tree.string() + " --virtual-time --seconds 2 " +
                                (strict ? "--strict " : "") + Folders());
            // A run with Lua errors ends with 5 either way; a strict one ends at the first.
            EXPECT_EQ(r.code, 5) << r.output;
            EXPECT_NE(r.output.find(c.shown), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("stack traceback:"), std::string::npos) << r.output;
            // Compares two truth values: the message must be there in the strict run and absent
            // from the other.
            EXPECT_EQ(r.output.find("ended at the first Lua error") != std::string::npos, strict) << r.output;
        }
        Replace(tree / "lua/Main.lua", "    " + c.code + "\n", "");
    }
}

// `at` moves forward through the log with each step, so output from an earlier start cannot
// satisfy a later wait.
TEST_F(DevLoopTest, WatchRestartsEditedScriptsAndWaitsOutABrokenEdit) {
    std::vector<std::string> args{"--dev", tree.string(), "--watch", "--debug"};
    auto folders = FolderArgs();
    args.insert(args.end(), folders.begin(), folders.end());
    Running shell(args, temp.path() / "log.txt");
    ASSERT_TRUE(shell.started());
    size_t at = shell.WaitFor("no hall server configured");
    ASSERT_NE(at, std::string::npos) << shell.Output();

    // An edit runs: the sample's first log line changes.
    Replace(tree / "lua/Main.lua", "sample: Main started", "sample: Main started (edit 1)");
    at = shell.WaitFor("sample: Main started (edit 1)", at);
    ASSERT_NE(at, std::string::npos) << shell.Output();
    EXPECT_NE(shell.Output().find("changed lua/Main.lua; restarting the scripts"), std::string::npos);
    at = shell.WaitFor("no hall server configured", at);
    ASSERT_NE(at, std::string::npos) << "the edited scripts start up in full\n" << shell.Output();

    // A syntax error is reported with its file and line; the scripts stay stopped.
    std::string good = ReadText(tree / "lua/init.lua");
    WriteText(tree / "lua/init.lua", good + "\nlocal broken = = 1\n");
    // The colon matters: the restart notice puts a semicolon after the file name, so only a
    // message giving a position in the file matches.
    at = shell.WaitFor("init.lua:", at);
    ASSERT_NE(at, std::string::npos) << shell.Output();
    size_t error = at;
    EXPECT_NE(shell.Output().find("stack traceback:", at), std::string::npos) << shell.Output();

    // The next good edit recovers.
    WriteText(tree / "lua/init.lua", good);
    // init.lua is restored before this edit, so a start that prints edit 2 already finds the good
    // file.
    Replace(tree / "lua/Main.lua", "(edit 1)", "(edit 2)");
    at = shell.WaitFor("sample: Main started (edit 2)", error);
    ASSERT_NE(at, std::string::npos) << shell.Output();
    EXPECT_NE(shell.WaitFor("no hall server configured", at), std::string::npos) << shell.Output();
    // Both searches must hit the same line. With the error at 500, edit 2 at 900 and the start-up
    // line at 950, both give 950; had the broken scripts come up at 600, the first would give 600.
    EXPECT_EQ(shell.Output().find("no hall server configured", error),
              shell.Output().find("no hall server configured", at))
        << "the broken edit's scripts never came up";

    // A tree that loses its Main.lua is waited on, not a crash; putting it back runs again.
    std::string main = ReadText(tree / "lua/Main.lua");
    fs::remove(tree / "lua/Main.lua");
    size_t gone = shell.WaitFor("lua/Main.lua: no such script", at);
    ASSERT_NE(gone, std::string::npos) << shell.Output();
    WriteText(tree / "lua/Main.lua", main);
    // The same line was logged before the removal, so only the search from `gone` proves a new
    // start.
    EXPECT_NE(shell.WaitFor("sample: Main started (edit 2)", gone), std::string::npos) << shell.Output();

    // The code covers the whole run: the scripts working again at the end does not clear the
    // earlier error.
    EXPECT_EQ(shell.Stop(), 5) << "the broken edit was a Lua error of the run\n" << shell.Output();
    EXPECT_NE(shell.Output().find("hallshell: ran "), std::string::npos) << shell.Output();
}

}  // namespace
