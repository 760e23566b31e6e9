// hallshell against the local update service with a published version 2 whose Main fails:
// the starts of version 2 fail, the previous version comes back and stays, a fixed version 3
// is fetched, and a restore killed at any moment still ends in a whole version.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "halldev/UpdateServer.h"
#include "hallpack/ContentTree.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace hall::test {
namespace {

// A file that is missing or cannot be opened reads as an empty string, so callers need no
// existence check: an absent file shows up as a wrong MD5 or an unreadable list. Binary mode keeps
// the bytes exactly as stored, which the MD5 comparison needs.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One temporary directory holds the published host folder, the package, the data directory and the
// settings file. Successive Shell calls in a test share them, so they act as successive starts of
// one installation.
class VersionFallbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        sourceDir = source;
        engine::PlatformLog::SetEchoToStderr(false);
        fs::create_directories(dir / "host");
        server = std::make_unique<dev::UpdateServer>(
            dev::UpdateServer::Options{(dir / "host").string(), 0, 0, {}});
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        ASSERT_EQ(
            Hallpack("package " + (sourceDir / "content/sample").string() + " " + (dir / "package").string()),
            0);
    }
    void TearDown() override {
        server->Stop();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    int Hallpack(const std::string& args) {
        // This is the raw status of std::system: 0 means that the command ran and exited with 0.
        // Its output is discarded, so a failed packaging step shows up just as a nonzero status.
        return std::system((std::string(HALLPACK_EXE) + " " + args + " >/dev/null 2>&1").c_str());
    }
    // The sample with the update folder over it and `main` as its Main.lua, published.
    void PublishVersion(int version, const std::string& main) {
        fs::path src = dir / ("v" + std::to_string(version));
        fs::copy(sourceDir / "content/sample", src, fs::copy_options::recursive);
        // Without overwrite_existing, fs::copy reports an error on the first file that the sample
        // has already put there.
        fs::copy(sourceDir / "content/update-v2", src,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteAll(src / "files/news.txt", "news of version " + std::to_string(version) + "\n");
        WriteAll(src / "lua/Main.lua", main);
        ASSERT_EQ(Hallpack("publish --version " + std::to_string(version) +
                           " --base-url http://127.0.0.1:" + std::to_string(server->Port()) + "/ " +
                           src.string() + " " + (dir / "host").string()),
                  0);
    }

    // killed is true when a signal of any kind ended the process, so a crash sets it as well as
    // the SIGKILL sent by Shell. A process that exits by itself leaves it false, whatever its exit
    // code.
    struct Run {
        bool killed = false;
        std::string output;
        bool LoginOpened() const {
            return output.find("hallshell: login scene 'login' open after") != std::string::npos;
        }
    };
    // One hallshell run up to the login scene (at most `seconds`); with `killAfter`, SIGKILL
    // then. `pauseMs`: the restore's pause after each step.
    Run Shell(double seconds, std::optional<std::chrono::microseconds> killAfter = std::nullopt,
              int pauseMs = 0) {
        std::string webUrl =
            "http://127.0.0.1:" + std::to_string(server->Port()) + "/service/sync/resversion?";
        std::string master = "127.0.0.1:" + std::to_string(server->MasterPort());
        std::vector<std::string> args = {HALLSHELL_EXE,
                                         "--debug",
                                         "--until-login",
                                         "--seconds",
                                         std::to_string(seconds),
                                         "--pref",
                                         "ClientState=true",
                                         "--content",
                                         (dir / "package").string(),
                                         "--data",
                                         (dir / "data").string(),
                                         "--prefs",
                                         (dir / "prefs.sqlite").string(),
                                         "--web-url",
                                         webUrl,
                                         "--master-address",
                                         master};
        fs::path output = dir / "out.txt";
        pid_t pid = fork();
        // In the child, both output streams go to one file, so messages and script errors can be
        // searched together. If execv fails, _exit ends the child at once, without running the
        // exit handlers or flushing the buffers copied from the test process; the run then counts
        // as not killed and has no login line.
        if (pid == 0) {
            int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            // The variable is set in the child alone, so a pause asked for in one run does not
            // carry over into the next.
            if (pauseMs > 0) setenv("HALL_RESTORE_PAUSE_MS", std::to_string(pauseMs).c_str(), 1);
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        // The delay counts from the fork, so it includes the time the process takes to start. A
        // child that has already exited stays a zombie until waitpid, so its pid cannot have
        // passed to another process; the kill then has no effect and killed stays false.
        if (killAfter) {
            std::this_thread::sleep_for(*killAfter);
            kill(pid, SIGKILL);
        }
        int status = 0;
        // The output is read after the process has ended, so nothing more can be appended to it.
        waitpid(pid, &status, 0);
        return {WIFSIGNALED(status), ReadAll(output)};
    }

    // The version the data directory holds: every file of both lists at its listed MD5
    // (else -1), and each list of the same version (else -1).
    long long WholeVersion(bool report = true) {
        long long version = -1;
        for (const char* list : {"loginflist", "mainflist"}) {
            long long ver = 0;
            std::vector<pack::PackFile> files;
            if (!pack::ReadList(ReadAll(dir / "data" / (std::string(list) + ".txt")), ver, files)) return -1;
            for (const pack::PackFile& f : files)
                if (Util::md5(ReadAll(dir / "data" / f.path)) != f.md5) {
                    if (report)
                        ADD_FAILURE() << list << " " << ver << ": " << f.path << " is not the listed file";
                    return -1;
                }
            if (version != -1 && ver != version) return -1;
            version = ver;
        }
        return version;
    }
    // The settings are opened anew at each call, so the value is the one that the last hallshell
    // process left on disk.
    std::string StoredVersion() {
        return engine::Settings((dir / "prefs.sqlite").string()).GetString("Version", "");
    }
    // Counts the logged requests whose path starts with the prefix, since the log was last
    // cleared. The rfind from position 0 can match only at the very beginning of the path.
    size_t Fetched(const std::string& prefix) {
        size_t n = 0;
        for (auto& r : server->Requests())
            if (r.path.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // Declaration order counts: dir is initialised from temp, and the server, declared last, is
    // destroyed before the directory it serves from.
    hall::testing::TempDir temp{"hall-fallback"};
    fs::path dir = temp.path();
    fs::path sourceDir;
    std::unique_ptr<dev::UpdateServer> server;
    // The error text doubles as a marker: finding it in a run's output proves that the Main of
    // version 2 was executed.
    static constexpr const char* kFailingMain = "function Main() error('version 2 cannot start') end\n";
};

// Eight starts on one installation: install 1, fetch 2, fail twice, restore 1, stay on 1, fetch 3,
// and start 3 from its own scripts.
TEST_F(VersionFallbackTest, TwoFailedStartsBringBackThePreviousVersionUntilAFixedOneIsPublished) {
    ASSERT_TRUE(Shell(20).LoginOpened()) << "version 1 installs and starts";
    ASSERT_EQ(WholeVersion(), 1);
    PublishVersion(2, kFailingMain);

    // The run that fetches version 2 started its scripts before the update: not a start of 2.
    Run update = Shell(20);
    ASSERT_EQ(WholeVersion(), 2) << update.output;
    EXPECT_TRUE(fs::exists(dir / "data/.previous/files/news.txt"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("failed start " + std::to_string(i + 1));
        // The login scene is not expected here, so a short limit is enough and keeps the test from
        // waiting the full 20 seconds twice.
        Run failed = Shell(3);
        EXPECT_FALSE(failed.LoginOpened()) << failed.output;
        EXPECT_NE(failed.output.find("version 2 cannot start"), std::string::npos) << failed.output;
        EXPECT_EQ(WholeVersion(), 2);
    }

    // Drops the requests made while version 2 was downloaded. The count of "/2/" further down then
    // covers just the restoring start and the one after it.
    server->ClearLog();
    Run restored = Shell(20);
    EXPECT_NE(restored.output.find("restored the previous version"), std::string::npos) << restored.output;
    EXPECT_TRUE(restored.LoginOpened()) << restored.output;
    // The restore must come before the scripts run: the restoring start already opens the login
    // scene with the old Main and never reaches the failing one.
    EXPECT_EQ(restored.output.find("version 2 cannot start"), std::string::npos) << restored.output;
    EXPECT_EQ(WholeVersion(), 1);
    // The stored string joins the version of the login list and that of the main list, so version
    // 1 of both gives "1.1" and version 3 of both gives "3.3".
    EXPECT_EQ(StoredVersion(), "1.1");
    EXPECT_EQ(ReadAll(dir / "data/news.txt"), ReadAll(sourceDir / "content/sample/files/news.txt"));
    EXPECT_FALSE(fs::exists(dir / "data/.previous/files"));
    // Version 2 is still announced but not fetched, now or at a later start.
    ASSERT_TRUE(Shell(20).LoginOpened());
    EXPECT_EQ(Fetched("/2/"), 0u);
    EXPECT_EQ(WholeVersion(), 1);

    // Version 3 still contains the update folder and its own news.txt; just the Main is the
    // working one from the sample.
    PublishVersion(3, ReadAll(sourceDir / "content/sample/lua/Main.lua"));
    Run fixed = Shell(20);
    EXPECT_TRUE(fixed.LoginOpened()) << fixed.output;
    EXPECT_GT(Fetched("/3/"), 0u);
    EXPECT_EQ(WholeVersion(), 3);
    // Its first start of its own is good: the kept copies of version 1 go.
    EXPECT_TRUE(fs::exists(dir / "data/.previous/files"));
    Run good = Shell(20);
    EXPECT_TRUE(good.LoginOpened()) << good.output;
    EXPECT_FALSE(fs::exists(dir / "data/.previous/files"));
    EXPECT_EQ(WholeVersion(), 3);
    EXPECT_EQ(StoredVersion(), "3.3");
}

TEST_F(VersionFallbackTest, ARestoreKilledAtAnyMomentEndsInAWholeVersion) {
    ASSERT_TRUE(Shell(20).LoginOpened());
    PublishVersion(2, kFailingMain);
    // The same path as in the test above: one run fetches version 2, then two starts of it fail.
    // Their results are not looked at, since the check below confirms the state they leave.
    Shell(20);
    Shell(3);
    Shell(3);
    ASSERT_EQ(WholeVersion(), 2);
    // The next start restores: that state is kept to start each run from.
    fs::copy(dir / "data", dir / "saved", fs::copy_options::recursive);
    fs::copy_file(dir / "prefs.sqlite", dir / "saved.sqlite");
    // The data directory is removed first because a copy over it would leave behind files of the
    // previous round. The settings go back together with it, so that the stored state and the
    // files belong to the same moment.
    auto reset = [&] {
        fs::remove_all(dir / "data");
        fs::copy(dir / "saved", dir / "data", fs::copy_options::recursive);
        fs::copy_file(dir / "saved.sqlite", dir / "prefs.sqlite", fs::copy_options::overwrite_existing);
    };
    // A fresh seed makes each execution of the test try other moments.
    std::mt19937 rng{std::random_device{}()};
    // A pause of 15 ms after each of the restore's few steps; the kill lands anywhere in
    // the start-up up to a little after the restore's end.
    std::uniform_int_distribution<long> moment(0, 200'000);
    int killedInTheMiddle = 0;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        reset();
        Run killed = Shell(20, std::chrono::microseconds(moment(rng)), 15);
        ASSERT_TRUE(killed.killed);
        // A broken state is allowed at this point, so it is counted and not reported as a failure.
        long long cut = WholeVersion(false);
        if (cut == -1) ++killedInTheMiddle;
        // This start has no pause and no kill. Whether the cut came before, during or after the
        // restore, it has to end on version 1.
        Run next = Shell(20);
        EXPECT_TRUE(next.LoginOpened()) << next.output;
        EXPECT_EQ(WholeVersion(), 1) << next.output;
        EXPECT_EQ(StoredVersion(), "1.1");
    }
    // The count is printed and not checked, since random moments may all fall outside the restore.
    std::printf("%d of 10 kills left a restore half done\n", killedInTheMiddle);
}

}  // namespace
}  // namespace hall::test
