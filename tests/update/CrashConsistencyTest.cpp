// The update flow killed at random moments: whatever the moment, the next run ends with
// every listed file at its listed MD5 and the right "Version".
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "UpdateTestSupport.h"
#include "engine/Settings.h"
#include "hallpack/ContentTree.h"

namespace hall::test {
namespace {

using Clock = std::chrono::steady_clock;

// The flow runs in a child process, so SIGKILL ends it without any cleanup, while the server and
// the folders belong to the test process and outlive it. What one run hands to the next is only
// what it left in the data folder and in prefs.sqlite.
class CrashConsistencyTest : public ::testing::Test {
  protected:
    CrashConsistencyTest() : src(temp / "src") {
        // The echo setting is static and so shared by the whole test process; the destructor turns
        // it on again for the tests that follow.
        engine::PlatformLog::SetEchoToStderr(false);
        fs::create_directories(temp / "host");
        server = std::make_unique<dev::UpdateServer>(
            dev::UpdateServer::Options{(temp / "host").string(), 0, 0, {}});
        std::string error;
        EXPECT_TRUE(server->Start(error)) << error;
        src.Lists({"loginflist=files/login/", "mainflist="}, {"lua/bulk"});
        // Multiples of 5 go to the login list and the others to the main list: 60 and 240 files.
        for (int i = 0; i < 300; ++i)
            src.Set((i % 5 ? "files/main/" : "files/login/") + std::to_string(i) + ".bin", Bytes(i, 1));
        for (int i = 0; i < 150; ++i)
            WriteText(src.root() / ("lua/bulk/m" + std::to_string(i) + ".lua"),
                      "return " + std::to_string(i) + "\n");
        Package(src, temp / "content", 1);
    }
    ~CrashConsistencyTest() override {
        server->Stop();
        engine::PlatformLog::SetEchoToStderr(true);
    }
    // File 0 is 4096 times 'b' plus "1" in version 1, and 4096 times 'c' plus "2" in version 2.
    // Both are 4097 bytes long, so a stale file shows only by its contents, not by its size.
    static std::string Bytes(int i, int version) {
        std::string b(4096 + i * 7, static_cast<char>('a' + (i + version) % 26));
        b += std::to_string(version);
        return b;
    }
    // Runs the flow; with `killAfter`, SIGKILL after that long. The exit status, -1 when killed.
    int RunDriver(std::optional<std::chrono::microseconds> killAfter) {
        std::string driver = std::string(std::getenv("HALL_BINARY_DIR")) + "/tests/update/update_flow_driver";
        std::vector<std::string> args = {
            driver,
            "--content",
            (temp / "content").string(),
            "--data",
            (temp / "data").string(),
            "--prefs",
            (temp / "prefs.sqlite").string(),
            "--web-url",
            "http://127.0.0.1:" + std::to_string(server->Port()) + "/service/sync/resversion?",
            "--master-address",
            "127.0.0.1:" + std::to_string(server->MasterPort())};
        // The child gets its own copy of args, so the pointers collected in argv stay valid until
        // execv replaces the process.
        pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit skips the exit handlers and buffered output
            // copied from the test process, and 127 then fails the callers that expect 0.
            _exit(127);
        }
        // The delay counts from the fork, so it includes the start of the driver. If the driver
        // has already ended, it stays a zombie until waitpid, the signal does nothing and its real
        // exit status is returned.
        if (killAfter) {
            std::this_thread::sleep_for(*killAfter);
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return -1;
        return WEXITSTATUS(status);
    }
    // Every file of every current list has its listed MD5; "Version" is `version`.
    void ExpectConsistent(const std::string& version) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        for (const char* list : {"loginflist", "mainflist"}) {
            long long ver = 0;
            std::vector<pack::PackFile> files;
            ASSERT_TRUE(pack::ReadList(ReadText(temp / "data" / (std::string(list) + ".txt")), ver, files))
                << list;
            for (const pack::PackFile& f : files)
                ASSERT_EQ(Util::md5(ReadText(temp / "data" / f.path)), f.md5) << f.path;
        }
        engine::Settings prefs((temp / "prefs.sqlite").string());
        EXPECT_EQ(prefs.GetString("Version", ""), version);
    }
    // The reset runs before the clock starts, so the result is the time of the flow alone. The
    // tests use it as the upper end of their random kill moments.
    std::chrono::microseconds FullRun(const std::function<void()>& reset) {
        reset();
        auto start = Clock::now();
        EXPECT_EQ(RunDriver(std::nullopt), 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    }

    TempDir temp;
    SourceTree src;
    std::unique_ptr<dev::UpdateServer> server;
    // Seeded afresh, so every execution tries other moments.
    std::mt19937 rng{std::random_device{}()};
};

TEST_F(CrashConsistencyTest, AnUnpackKilledAtAnyMomentEndsComplete) {
    Publish(src, temp / "host", 1, server->Port());
    // Files and settings go together: a "Version" left over from an earlier run would not match an
    // empty data folder.
    auto reset = [this] {
        fs::remove_all(temp / "data");
        fs::remove(temp / "prefs.sqlite");
    };
    auto full = FullRun(reset);
    ExpectConsistent("1.1");
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        reset();
        std::uniform_int_distribution<long> moment(0, full.count());
        // The result is ignored because both outcomes are fine: killed on the way, or finished
        // just before the signal. Only the run after it has to end with 0.
        RunDriver(std::chrono::microseconds(moment(rng)));
        ASSERT_EQ(RunDriver(std::nullopt), 0);
        ExpectConsistent("1.1");
        // The last of the 150 scripts packed from lua/bulk is there and the archive is gone, so
        // the extraction was finished and cleaned up, not merely started.
        EXPECT_TRUE(fs::exists(temp / "data/lua/bulk/m149.lua"));
        EXPECT_FALSE(fs::exists(temp / "data/lua/bulk.rs"));
    }
}

TEST_F(CrashConsistencyTest, AnUpdateKilledAtAnyMomentEndsUpdated) {
    // The installed state: the package unpacked, "Version" recorded.
    Publish(src, temp / "host", 1, server->Port());
    fs::remove_all(temp / "data");
    ASSERT_EQ(RunDriver(std::nullopt), 0);
    // The installed state is set aside as a template, from which reset makes a fresh copy for each
    // run.
    fs::rename(temp / "data", temp / "installed");
    fs::copy_file(temp / "prefs.sqlite", temp / "installed.sqlite");
    // All 300 files change their contents but keep their names and lengths, so the update has to
    // replace every one of them.
    for (int i = 0; i < 300; ++i)
        src.Set((i % 5 ? "files/main/" : "files/login/") + std::to_string(i) + ".bin", Bytes(i, 2));
    // Published only after the installing run, which had to see nothing newer than version 1.
    Publish(src, temp / "host", 2, server->Port());
    auto reset = [this] {
        fs::remove_all(temp / "data");
        fs::copy(temp / "installed", temp / "data", fs::copy_options::recursive);
        fs::copy_file(temp / "installed.sqlite", temp / "prefs.sqlite", fs::copy_options::overwrite_existing);
    };
    auto full = FullRun(reset);
    ExpectConsistent("2.2");
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        reset();
        std::uniform_int_distribution<long> moment(0, full.count());
        RunDriver(std::chrono::microseconds(moment(rng)));
        ASSERT_EQ(RunDriver(std::nullopt), 0);
        ExpectConsistent("2.2");
    }
}

}  // namespace
}  // namespace hall::test
