// The shell's main job as the README's first command runs it, as one test: the packaged
// sample (version 1), a published version 2, the update service, content hosts and game
// servers of halldev on loopback, and two real-time runs of the hallshell executable on one
// data directory. The first unpacks, checks, downloads the changed files, starts the scripts,
// opens the login scene, and the sample's session logs in, lists the rooms, plays a game in a
// room and quits with exit code 0; the second finds everything current.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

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
    EXPECT_NE(
        FindInOrder(
            first,
            {"sample: scripts version 2 (updated scripts)", "hallshell: login scene 'login' open after",
             "sample: logged in to the hall as guest", "sample: 2 rooms", "sample: joined room 1 'Beginners'",
             "sample: guessed", "sample: summary: logged in as guest", "hallshell: ran"},
            missing),
        std::string::npos)
        << "missing or out of order: " << missing << "\n"
        << first;
    EXPECT_NE(first.find("0 callback errors, login scene after"), std::string::npos) << first;
    // Only the files that version 2 changed came over the network.
    auto files = FilesServed();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"/2/lua/SampleVersion.lua", "/2/news.txt"}));

    update->ClearLog();
    std::string second;
    ASSERT_EQ(Shell("second", second), 0) << second;
    // A stage's line comes when it ends: the check's once the scripts have started.
    for (const char* line : {"hallshell: loading: version check: 100%", "sample: scripts version 2"})
        EXPECT_NE(FindInOrder(second,
                              {line, "hallshell: login scene 'login' open after",
                               "sample: summary: logged in as guest"},
                              missing),
                  std::string::npos)
            << "missing or out of order: " << missing << "\n"
            << second;
    EXPECT_EQ(second.find("hallshell: loading: download"), std::string::npos) << second;
    EXPECT_TRUE(FilesServed().empty());
    EXPECT_EQ(update->ServiceQueries().size(), 2u) << "one question per list";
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
