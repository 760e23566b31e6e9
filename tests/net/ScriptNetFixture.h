#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "halldev/GameServer.h"
#include "lua/Value.h"
#include "net/SocketClient.h"

namespace hall {
class LuaManager;
}

namespace hall::test {

// A script of tests/net/data.
std::string NetScript(const std::string& name);

// The scripts' view of the connections: an engine on the virtual clock with a dispatcher, a
// Lua manager whose VM sees the net classes and the message hub and runs the recorder script
// (data/NetRecorder.lua), and halldev's game servers in-process on loopback.
class ScriptNetTest : public ::testing::Test {
  protected:
    ScriptNetTest();
    ~ScriptNetTest() override;

    std::unique_ptr<dev::GameServer> StartServer(dev::GameServer::Options options);
    std::unique_ptr<dev::GameServer> StartHall(dev::FaultMode fault = {});
    std::unique_ptr<dev::GameServer> StartRoom(dev::FaultMode fault = {});

    std::vector<lua::Value> Lua(const std::string& code);
    std::string LuaText(const std::string& code);
    double LuaNumber(const std::string& code);

    // Runs frames, with a short real sleep in each for the socket threads, until `done`
    // holds (bounded by kPatience of real time, generously).
    bool RunUntil(const std::function<bool()>& done);
    bool RunUntilEvent(const std::string& event, int count = 1);
    // A few frames, for "nothing more happens" checks.
    void RunFrames(int count);

    std::string Events() { return LuaText("return NetLog.Text()"); }
    int EventCount(const std::string& event);
    int FrameCount() { return static_cast<int>(LuaNumber("return #NetLog.frames")); }

    engine::Engine engine;
    engine::LogCapture log;
    LuaManager* luaManager = nullptr;

  private:
    // Every client the GameCenter held, so the end of a test can wait for their threads.
    void Track();
    std::vector<std::weak_ptr<SocketClient>> m_clients;
};

}  // namespace hall::test
