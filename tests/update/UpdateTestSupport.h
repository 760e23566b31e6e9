/*
 * Builds small content trees, packs or publishes them with hallpack's commands, and runs the
 * shell's update code against a local server, all inside one temporary folder. A SourceTree
 * reaches the test by two paths: InstallPackage packs it and copies the result into the data
 * folder, while PublishVersion publishes it into the host folder that the server was started on.
 * StartServer has to come before PublishVersion, which needs the server's port. The fixture resets
 * global state both before and after a test, because the shell keeps much of it in statics.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/MainThreadDispatcher.h"
#include "core/ManagerKeys.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "halldev/UpdateServer.h"
#include "hallpack/PackageCommand.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/LuaConst.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"
#include "support/RunUntil.h"
#include "support/StartUpStepsStub.h"
#include "support/TempDir.h"
#include "update/FreeSpace.h"
#include "update/UpdateFlow.h"

namespace hall::test {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are. A file that can't be opened reads as an empty string,
// not as an error.
inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces an existing file. The stream is a temporary, so it is closed at the end of the
// statement and the text can be read back at once.
inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Without HALL_SOURCE_DIR the sample's files are looked up relative to the working directory.
inline fs::path SourceDir() {
    const char* source = std::getenv("HALL_SOURCE_DIR");
    return source ? source : ".";
}

// A folder of its own, removed afterwards.
using hall::testing::TempDir;

// A content source tree of the update tests: the sample's bootstrap and version-list
// module, a Main that does nothing, and data files of the test's choosing in files/.
class SourceTree {
  public:
    // The body uses m_root throughout, since root has already been moved from.
    explicit SourceTree(fs::path root) : m_root(std::move(root)) {
        WriteText(m_root / "lua/BindingBootstrap.lua",
                  ReadText(SourceDir() / "content/sample/lua/BindingBootstrap.lua"));
        WriteText(m_root / "lua/UpdateHelp/FlistManager.lua",
                  ReadText(SourceDir() / "content/sample/lua/UpdateHelp/FlistManager.lua"));
        WriteText(m_root / "lua/Main.lua", "function Main() end\n");
    }
    const fs::path& root() const { return m_root; }
    void Set(const std::string& relative, const std::string& bytes) const {
        WriteText(m_root / "files" / relative, bytes);
    }
    // Removing a file that isn't there is no error, and the folder that held it stays.
    void Remove(const std::string& relative) const { fs::remove(m_root / "files" / relative); }
    // Lists as "name=prefix,prefix" ("child:" in front for a child game's list).
    void Lists(const std::vector<std::string>& lists, const std::vector<std::string>& archives = {}) const {
        // "child:g1=a/,b/" becomes {"name":"g1","child":true,"prefixes":["a/","b/"]}. Text goes in
        // unescaped, so names and prefixes must hold no quotes or backslashes.
        std::string json = "{\"lists\": [";
        for (size_t i = 0; i < lists.size(); ++i) {
            std::string entry = lists[i];
            // Searching backwards from position 0 can match only at the start, so "child:" further
            // in stays part of the entry.
            bool child = entry.rfind("child:", 0) == 0;
            if (child) entry = entry.substr(6);
            std::string name = entry.substr(0, entry.find('='));
            // For an entry with no "=", npos + 1 wraps to 0, so the whole entry serves as both
            // name and prefix.
            std::string prefixes = entry.substr(entry.find('=') + 1);
            json += std::string(i ? "," : "") + "{\"name\":\"" + name +
                    "\",\"child\":" + (child ? "true" : "false") + ",\"prefixes\":[";
            size_t at = 0;
            bool first = true;
            // The <= lets an empty remainder through: "main=" gives one empty prefix, and "a,"
            // gives "a" and then an empty one.
            while (at <= prefixes.size()) {
                size_t comma = prefixes.find(',', at);
                if (comma == std::string::npos) comma = prefixes.size();
                json += std::string(first ? "" : ",") + "\"" + prefixes.substr(at, comma - at) + "\"";
                first = false;
                at = comma + 1;
            }
            json += "]}";
        }
        json += "], \"archives\": [";
        for (size_t i = 0; i < archives.size(); ++i)
            json += std::string(i ? "," : "") + "\"" + archives[i] + "\"";
        // Overwrites an earlier package.json, so the last call to Lists decides.
        WriteText(m_root / "package.json", json + "]}");
    }

  private:
    fs::path m_root;
};

// Runs hallpack's package and publish as the command line does.
inline void Package(const SourceTree& src, const fs::path& out, int version = 1) {
    // A failed ASSERT returns from this helper only; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_EQ(pack::PackageCommand({"--version", std::to_string(version), src.root().string(), out.string()}),
              0);
}
// `force`: over a version the host already announces.
inline void Publish(const SourceTree& src, const fs::path& hostRoot, int version, int port,
                    bool force = false) {
    std::vector<std::string> args = {"--version",         std::to_string(version),
                                     "--base-url",        "http://127.0.0.1:" + std::to_string(port) + "/",
                                     src.root().string(), hostRoot.string()};
    // Goes in front so that the two folders stay the last arguments, in their order.
    if (force) args.insert(args.begin(), "--force");
    ASSERT_EQ(pack::PublishCommand(args), 0);
}

// An engine on the virtual clock over a temporary data directory, with captured log lines of
// the shell's logger, and the update flow's hand-overs counted.
class UpdateTest : public ::testing::Test {
  protected:
    UpdateTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        Const::ResetForTests();
        LuaConst::ResetForTests();
        GameDebug::ResetForTests();
        GameDebug::SetIsDebug(true);
        update::UpdateFlow::ResetForTests();
        steps.onResourcesReady = [this] { ++resourcesReady; };
        steps.reloadAndInitialize = [this] { ++reloads; };
        // The version is taken at the moment of the hand-over, so a test can tell whether it was
        // already stored by then, whatever is written later.
        steps.onUpdateFinished = [this] {
            ++updatesFinished;
            versionAtFinish = engine.settings().GetString("Version", "");
        };
        update::UpdateFlow::SetStartUpSteps(&steps);
        // Just the data folder is created here; "content" is only a path until a test puts
        // something there.
        fs::create_directories(temp / "data");
        engine.application().persistentDataPath = (temp / "data").string();
        engine.application().streamingAssetsPath = (temp / "content").string();
        root = engine::GameObject::Create("Main");
        // The game manager's "GameComponent" carries one in the shell.
        engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
    }
    // Stops the server and clears the managers and messages while the engine still exists, then
    // destroys the objects. Members go only after this body has run.
    ~UpdateTest() override {
        // Setting the variable to any value, even an empty one, prints the log of passing tests
        // too.
        if (std::getenv("HALL_UPDATE_LOG") || HasFailure())
            for (auto& line : log.Lines())
                std::fprintf(stderr, "log: %s\n", line.text.c_str());
        if (server) server->Stop();
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        CSFrameMessager::Clear();
        engine.DestroyAllObjects(true);
        update::UpdateFlow::ResetForTests();
        update::FreeSpace::SetQueryForTests({});
        GameDebug::ResetForTests();
        LuaConst::ResetForTests();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    // Ends in a slash, so a relative path can be appended directly.
    std::string Data() const { return (temp / "data").string() + "/"; }

    // Frames until `done` or `seconds` of real time (the network runs in real time).
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        return hall::testing::RunUntil(
            done, [&] { engine.RunFrame(); }, std::chrono::duration<double>(seconds),
            std::chrono::microseconds(200));
    }
    void RunFrames(int n) { engine.RunFrames(n); }

    // The update service and content hosts over a host root of this test.
    void StartServer(std::vector<dev::UpdateFault> faults = {}) {
        fs::create_directories(temp / "host");
        server = std::make_unique<dev::UpdateServer>(
            dev::UpdateServer::Options{(temp / "host").string(), 0, 0, faults});
        std::string error;
        // The addresses below are read from the running server, so a failed start returns before
        // they are set.
        ASSERT_TRUE(server->Start(error)) << error;
        Const::WebUrl = "http://127.0.0.1:" + std::to_string(server->Port()) + "/service/sync/resversion?";
        Const::masterAddress = "127.0.0.1:" + std::to_string(server->MasterPort());
    }
    void PublishVersion(const SourceTree& src, int version, bool force = false) {
        // server is null until StartServer has run.
        Publish(src, temp / "host", version, server->Port(), force);
    }

    // The package's content, as a completed unpack leaves it, and the Lua VM started on it.
    void InstallPackage(const SourceTree& src, int version = 1) {
        Package(src, temp / "package", version);
        // Copies the contents of "android", not the folder itself. A second install overwrites
        // files of the same name and leaves the others in place.
        fs::copy(temp / "package/android", temp / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        StartLua();
    }
    void StartLua() {
        RegisterLuaHost();
        AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua);
        // The manager has to be added under its key before it can be fetched and started.
        AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua)->InitStart();
    }

    // Requests of the content hosts for files (not lists, not the service), in order.
    std::vector<std::string> FileRequests(bool master) const {
        std::vector<std::string> out;
        // Only a path that begins with /service/ is dropped, and any list whose name ends in
        // flist.txt, such as mainflist.txt. A file requested twice appears twice.
        for (auto& r : server->Requests())
            if (r.master == master && r.path.find("/service/") != 0 && !r.path.ends_with("flist.txt"))
                out.push_back(r.path);
        return out;
    }
    // Unlike FileRequests this counts lists and service calls too. The fragment may stand anywhere
    // in the path, and a repeated request counts again.
    size_t CountRequests(const std::string& fragment, bool master) const {
        size_t n = 0;
        for (auto& r : server->Requests())
            if (r.master == master && r.path.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // Declared first and so destroyed last: the folder outlives the engine and the server that use
    // it.
    TempDir temp;
    engine::Engine engine;
    engine::LogCapture log;
    engine::GameObject* root = nullptr;
    std::unique_ptr<dev::UpdateServer> server;
    testing::StartUpStepsStub steps;
    int resourcesReady = 0;
    int reloads = 0;
    int updatesFinished = 0;
    std::string versionAtFinish;
};

}  // namespace hall::test
