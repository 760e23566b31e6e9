// The shell's main job as the README's first command runs it, as one test: the packaged
// sample (version 1), a published version 2, the update service, content hosts and game
// servers of halldev on loopback, and two real-time runs of the hallshell executable on one
// data directory. The first unpacks, checks, downloads the changed files, starts the scripts,
// opens the login scene, and the sample's session logs in, lists the rooms, installs the
// child game it chooses in the lobby, plays it in a room and quits with exit code 0; the
// second finds everything current and the game installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "halldev/GameServer.h"
#include "halldev/UpdateServer.h"
#include "support/TempDir.h"

namespace hall {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a command line with its output in `log`; returns its exit code (-1: no normal exit).
int RunCommand(const std::string& command, const fs::path& log) {
    int status = std::system((command + " >" + log.string() + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where in `text` each of `parts` occurs, in order; npos for the first one missing.
// The fractions of the lobby's "Install_Progress" lines for `game`, in log order.
std::vector<double> InstallProgress(const std::string& text, const std::string& game) {
    std::vector<double> fractions;
    const std::string mark = "sample: lobby: Install_Progress " + game + " ";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
        fractions.push_back(std::strtod(text.c_str() + at + mark.size(), nullptr));
    return fractions;
}

size_t FindInOrder(const std::string& text, const std::vector<std::string>& parts, std::string& missing) {
    size_t at = 0;
    for (const auto& part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos) {
            missing = part;
            return at;
        }
        at += part.size();
    }
    return at;
}

class MainJobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        sourceDir = source;
        ASSERT_EQ(RunCommand(std::string(HALLPACK_EXE) + " package " +
                                 (sourceDir / "content/sample").string() + " " + (root / "package").string(),
                             root / "pack.log"),
                  0)
            << ReadText(root / "pack.log");

        fs::create_directories(root / "host");
        update = std::make_unique<dev::UpdateServer>(
            dev::UpdateServer::Options{(root / "host").string(), 0, 0, {}});
        std::string error;
        ASSERT_TRUE(update->Start(error)) << error;
        // Version 2: the sample with the files of the update copied over it.
        fs::copy(sourceDir / "content/sample", root / "v2", fs::copy_options::recursive);
        fs::copy(sourceDir / "content/update-v2", root / "v2",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_EQ(RunCommand(std::string(HALLPACK_EXE) + " publish --version 2 --base-url http://127.0.0.1:" +
                                 std::to_string(update->Port()) + "/ " + (root / "v2").string() + " " +
                                 (root / "host").string(),
                             root / "publish.log"),
                  0)
            << ReadText(root / "publish.log");

        dev::GameServer::Options roomOptions;
        roomOptions.role = dev::GameServer::Role::Room;
        room = std::make_unique<dev::GameServer>(roomOptions);
        ASSERT_TRUE(room->Start(error)) << error;
        dev::GameServer::Options hallOptions;
        hallOptions.role = dev::GameServer::Role::Hall;
        hallOptions.roomPort = room->Port();
        hallServer = std::make_unique<dev::GameServer>(hallOptions);
        ASSERT_TRUE(hallServer->Start(error)) << error;
    }
    void TearDown() override {
        if (hallServer) hallServer->Stop();
        if (room) room->Stop();
        if (update) update->Stop();
        if (HasFailure()) temp.Keep();
    }

    // One run of the shell on the package, the data directory and the settings, with `options`
    // added; returns its exit code, its output in `output`.
    int Shell(const std::string& name, const std::string& options, std::string& output) {
        std::string command = std::string("timeout 120 ") + HALLSHELL_EXE + " --content " +
                              (root / "package").string() + " --data " + (root / "data").string() +
                              " --prefs " + (root / "prefs.sqlite").string() + " --seconds 90 --debug " +
                              options;
        int code = RunCommand(command, root / (name + ".log"));
        output = ReadText(root / (name + ".log"));
        return code;
    }
    // A run as scripts/demo starts it: the update service, the master host and the hall.
    int Shell(const std::string& name, std::string& output) {
        return Shell(name,
                     "--web-url http://127.0.0.1:" + std::to_string(update->Port()) +
                         "/service/sync/resversion? --master-address 127.0.0.1:" +
                         std::to_string(update->MasterPort()) +
                         " --pref ClientState=true --pref AutoLogin=1 --pref HallServer=127.0.0.1:" +
                         std::to_string(hallServer->Port()),
                     output);
    }
    // The content files the hosts served (lists and the service left out).
    std::vector<std::string> FilesServed() const {
        std::vector<std::string> files;
        for (const auto& request : update->Requests())
            if (request.path.find("/service/") == std::string::npos && !request.path.ends_with("flist.txt"))
                files.push_back(request.path);
        return files;
    }

    fs::path sourceDir;
    hall::testing::TempDir temp{"hall-mainjob"};
    fs::path root = temp.path();
    std::unique_ptr<dev::UpdateServer> update;
    std::unique_ptr<dev::GameServer> room;
    std::unique_ptr<dev::GameServer> hallServer;
};

TEST_F(MainJobTest, TheSampleSessionRunsEndToEndAndTheSecondRunFindsEverythingCurrent) {
    std::string first;
    ASSERT_EQ(Shell("first", first), 0) << first;
    std::string missing;
    EXPECT_NE(FindInOrder(first,
                          {"hallshell: loading: configuration", "hallshell: loading: unpack",
                           "hallshell: loading: version check", "hallshell: loading: download",
                           "hallshell: login scene 'login' open after"},
                          missing),
              std::string::npos)
        << "missing or out of order: " << missing << "\n"
        << first;
    EXPECT_NE(FindInOrder(
                  first,
                  {"sample: scripts version 2 (updated scripts)", "hallshell: login scene 'login' open after",
                   "sample: logged in to the hall as guest", "sample: 2 rooms",
                   "sample: lobby: guess 'Guess the number' not installed",
                   "sample: lobby: dice 'Dice duel' not installed", "sample: lobby: panel open with 2 games",
                   "sample: lobby: guess chosen on the panel (Game1)", "sample: lobby: installing guess",
                   "sample: lobby: Install_Start guess", "sample: lobby: Install_Progress guess",
                   "sample: lobby: Install_Success guess", "sample: joined room 1 'Beginners' to play guess",
                   "sample: guessed", "sample: summary: logged in as guest", "played room 1: guess won in",
                   "installed guess (", "hallshell: ran"},
                  missing),
              std::string::npos)
        << "missing or out of order: " << missing << "\n"
        << first;
    EXPECT_NE(first.find("0 callback errors, login scene after"), std::string::npos) << first;
    // The bar only moves forward and ends full.
    auto progress = InstallProgress(first, "guess");
    ASSERT_FALSE(progress.empty()) << first;
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << first;
    EXPECT_DOUBLE_EQ(progress.back(), 1.0) << first;
    EXPECT_GE(progress.front(), 0.0);
    // Only the files that version 2 changed came over the network, and the chosen child
    // game's; the other child game stays on the host.
    auto files = FilesServed();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"/2/lua/SampleVersion.lua", "/2/lua/guess/GuessGame.lua",
                                               "/2/news.txt"}));

    update->ClearLog();
    std::string second;
    ASSERT_EQ(Shell("second", second), 0) << second;
    // A stage's line comes when it ends: the check's once the scripts have started.
    for (const char* line : {"hallshell: loading: version check: 100%", "sample: scripts version 2"})
        EXPECT_NE(FindInOrder(second,
                              {line, "hallshell: login scene 'login' open after",
                               "sample: lobby: guess 'Guess the number' installed",
                               "sample: lobby: guess is installed, starting it",
                               "sample: joined room 1 'Beginners' to play guess",
                               "sample: summary: logged in as guest", "installed nothing"},
                              missing),
                  std::string::npos)
            << "missing or out of order: " << missing << "\n"
            << second;
    EXPECT_EQ(second.find("hallshell: loading: download"), std::string::npos) << second;
    EXPECT_EQ(second.find("Install_"), std::string::npos) << second;
    EXPECT_TRUE(FilesServed().empty());
    EXPECT_EQ(update->ServiceQueries().size(), 3u)
        << "one question per list: the package's two and the child game's";
}

// A child game whose version list the hosts do not have: the lobby reports the failed install
// and stays usable, the next game the player chooses installs and is played.
TEST_F(MainJobTest, AMissingChildListFailsItsInstallAndTheLobbyPlaysTheNextGame) {
    update->SetFaults({*dev::UpdateFault::Parse("no-list:guessflist")});
    std::string output;
    ASSERT_EQ(Shell("missing",
                    "--web-url http://127.0.0.1:" + std::to_string(update->Port()) +
                        "/service/sync/resversion? --master-address 127.0.0.1:" +
                        std::to_string(update->MasterPort()) +
                        " --pref ClientState=true --pref AutoLogin=1 --pref HallGames=guess,dice --pref "
                        "HallServer=127.0.0.1:" +
                        std::to_string(hallServer->Port()),
                    output),
              0)
        << output;
    std::string missing;
    EXPECT_NE(
        FindInOrder(output,
                    {"sample: lobby: installing guess", "sample: lobby: Install_Fail guess (error 1)",
                     "sample: cannot play guess: the install of guess failed",
                     "sample: lobby: dice chosen on the panel (Game2)", "sample: lobby: installing dice",
                     "sample: lobby: Install_Start dice", "sample: lobby: Install_Success dice",
                     "sample: joined room 1 'Beginners' to play dice", "sample: dice: round 1 of 3",
                     "sample: dice: round 3 of 3", "sample: summary: logged in as guest",
                     "played room 1: dice ", "installed dice ("},
                    missing),
        std::string::npos)
        << "missing or out of order: " << missing << "\n"
        << output;
    EXPECT_EQ(output.find("Install_Start guess"), std::string::npos) << output;
    EXPECT_EQ(output.find("to play guess"), std::string::npos) << output;
    auto progress = InstallProgress(output, "dice");
    ASSERT_FALSE(progress.empty()) << output;
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << output;

    // With only the missing game chosen the run fails, saying why.
    std::string alone;
    EXPECT_EQ(Shell("alone",
                    "--web-url http://127.0.0.1:" + std::to_string(update->Port()) +
                        "/service/sync/resversion? --master-address 127.0.0.1:" +
                        std::to_string(update->MasterPort()) +
                        " --pref ClientState=true --pref AutoLogin=1 --pref HallGames=guess --pref "
                        "HallServer=127.0.0.1:" +
                        std::to_string(hallServer->Port()),
                    alone),
              1)
        << alone;
    EXPECT_NE(alone.find("no game was played (the install of guess failed (error 1))"), std::string::npos)
        << alone;
}

// A hall server that is not there: the session ends with its error and a failing exit code
// instead of hanging at the login scene.
TEST_F(MainJobTest, AnUnreachableHallEndsTheRunWithAnErrorAndExitCodeOne) {
    int port = hallServer->Port();
    hallServer->Stop();
    hallServer.reset();
    std::string output;
    EXPECT_EQ(Shell("dead", "--pref AutoLogin=1 --pref HallServer=127.0.0.1:" + std::to_string(port), output),
              1);
    EXPECT_NE(output.find("refused the connection"), std::string::npos) << output;
}

}  // namespace
}  // namespace hall
