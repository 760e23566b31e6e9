/*
 * Sets up the engine, the Lua manager and the recorder script for each test, and takes them down
 * again once the socket threads are finished. Tests act through Lua, run frames so that events
 * reach the scripts, and then query the recorder. Track runs after each script and frame to
 * collect weak pointers to the clients GameCenter holds, and the destructor waits on these.
 */
#include "net/ScriptNetFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/MainThreadDispatcher.h"
#include "core/ManagerKeys.h"
#include "engine/GameObject.h"
#include "lua/Binding.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"
#include "net/GameCenter.h"
#include "net/LoopbackPeer.h"
#include "net/Net.h"
#include "support/RunUntil.h"

namespace hall::test {

// Looks below HALL_SOURCE_DIR, or the working directory when that is unset. A missing file fails
// the test but still returns an empty string.
std::string NetScript(const std::string& name) {
    const char* source = std::getenv("HALL_SOURCE_DIR");
    std::filesystem::path path = std::filesystem::path(source ? source : ".") / "tests/net/data" / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing " << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ScriptNetTest::ScriptNetTest() {
    engine::PlatformLog::SetEchoToStderr(false);
    GameDebug::SetIsDebug(true);
    engine::GameObject::Create("Main");
    engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
    RegisterLuaHost();
    RegisterNet();
    AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua);
    luaManager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
    // Needs the manager's VM, so it comes last; every later event query relies on the NetLog it
    // defines.
    luaManager->Lua()->DoBuffer(NetScript("NetRecorder.lua"), "@NetRecorder.lua");
}

ScriptNetTest::~ScriptNetTest() {
    // Must come before the closes, after which GameCenter no longer hands out these clients.
    Track();
    GameCenter::GetInstance().CloseHallConnect();
    GameCenter::GetInstance().ClosecRoomConnect();
    // GameCenter outlives the test, so a limit shortened by one test would carry over into the
    // next.
    GameCenter::GetInstance().SetSocketTimeout(std::chrono::milliseconds(SocketClient::timeout));
    // A worker may still be finishing a close it started; it must be gone before the engine.
    auto deadline = std::chrono::steady_clock::now() + 3 * kPatience;
    for (auto& client : m_clients) {
        // The pointers are weak, so expiry means that the last owner, worker threads included, has
        // let go. All clients share one deadline.
        while (!client.expired() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(client.expired()) << "a connection's threads outlived the test";
    }
    CSFrameMessager::Clear();
    if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
    engine.DestroyAllObjects(true);
    engine::PlatformLog::SetEchoToStderr(true);
}

void ScriptNetTest::Track() {
    for (auto client : {GameCenter::GetInstance().Hall(), GameCenter::GetInstance().Room()}) {
        if (!client) continue;
        bool known = false;
        for (auto& weak : m_clients)
            known = known || weak.lock() == client;
        if (!known) m_clients.push_back(client);
    }
}

std::unique_ptr<dev::GameServer> ScriptNetTest::StartServer(dev::GameServer::Options options) {
    auto server = std::make_unique<dev::GameServer>(std::move(options));
    std::string error;
    // A failed start is recorded but doesn't end the test here; the server is returned either way.
    EXPECT_TRUE(server->Start(error)) << error;
    return server;
}

std::unique_ptr<dev::GameServer> ScriptNetTest::StartHall(dev::FaultMode fault) {
    dev::GameServer::Options options;
    options.role = dev::GameServer::Role::Hall;
    options.fault = fault;
    return StartServer(options);
}

std::unique_ptr<dev::GameServer> ScriptNetTest::StartRoom(dev::FaultMode fault) {
    dev::GameServer::Options options;
    options.role = dev::GameServer::Role::Room;
    options.fault = fault;
    return StartServer(options);
}

std::vector<lua::Value> ScriptNetTest::Lua(const std::string& code) {
    std::vector<lua::Value> results = luaManager->Lua()->DoBuffer(code, "=test");
    Track();
    return results;
}

std::string ScriptNetTest::LuaText(const std::string& code) {
    auto results = Lua(code);
    // A script that returns nothing gives "" here and 0 in LuaNumber, so neither can be told from
    // a real empty or zero result.
    return results.empty() ? "" : results[0].AsString();
}

double ScriptNetTest::LuaNumber(const std::string& code) {
    auto results = Lua(code);
    return results.empty() ? 0 : results[0].AsNumber();
}

bool ScriptNetTest::RunUntil(const std::function<bool()>& done) {
    return hall::testing::RunUntil(
        done,
        [&] {
            engine.RunFrame();
            // The limit below comes to 30 seconds of real time, whatever the virtual clock says.
            Track();
        },
        3 * kPatience, std::chrono::milliseconds(1));
}

bool ScriptNetTest::RunUntilEvent(const std::string& event, int count) {
    // Counts from the start of the test and accepts more than asked for; an exact number needs its
    // own check.
    return RunUntil([&] { return EventCount(event) >= count; });
}

// Always runs the full count, since there is no condition to end it early.
void ScriptNetTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        engine.RunFrame();
        Track();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int ScriptNetTest::EventCount(const std::string& event) {
    // Passed as a global, so the event name needs no quoting inside the Lua source.
    luaManager->Lua()->SetGlobal("probe", event);
    return static_cast<int>(LuaNumber("return NetLog.Count(probe)"));
}

}  // namespace hall::test
