// The room connection as the scripts see it, and the connect time-out of both connections.
#include <gtest/gtest.h>

#include <string>

#include "halldev/SampleProtocol.h"
#include "net/GameCenter.h"
#include "net/LoopbackPeer.h"
#include "net/ScriptNetFixture.h"
#include "support/StalledListener.h"

namespace hall::test {
namespace {

namespace p = dev::protocol;

// Runs room calls as Lua source through the fixture, so these tests enter by the scripts' own
// RoomProtocol and not by C++ calls.
class RoomTest : public ScriptNetTest {
  protected:
    void ConnectToRoom(int port) {
        Lua("RoomProtocol.GetInstance():ConnectToRoom('127.0.0.1', " + std::to_string(port) +
            ", 600000, 600000)");
    }
    // luaPayload is pasted into the script as source text, so the caller supplies the Lua quotes:
    // "'1|alice'" arrives as a string, while "nil" arrives as nil.
    void SendToRoom(uint32_t cmd, const std::string& luaPayload) {
        Lua("RoomProtocol.GetInstance():sendMessageToRoom(" + std::to_string(cmd) + ", " + luaPayload + ")");
    }
    int RoomState() {
        return static_cast<int>(LuaNumber("return GameCenter.GetInstance():IsRoomConnected()"));
    }
    // Lua counts from 1, so Payload(1) is the first frame recorded in the test.
    std::string Payload(int i) { return LuaText("return NetLog.Payload(" + std::to_string(i) + ")"); }
};

TEST_F(RoomTest, ARoomGameFromJoinToTheServersGoodbye) {
    auto server = StartRoom();
    // With no room connection yet, both the state and the last heart time read -1, so -1 must not
    // be taken for a real time.
    EXPECT_EQ(RoomState(), -1);
    EXPECT_EQ(LuaNumber("return GameCenter.GetInstance():RoomLastHeartTime()"), -1);
    ConnectToRoom(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnRoomConnected"));
    EXPECT_EQ(RoomState(), 1);
    SendToRoom(p::kJoinRoomRequest, "'1|alice'");
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 1; }));
    EXPECT_EQ(LuaNumber("return NetLog.frames[1].connect"), 1);
    EXPECT_EQ(Payload(1), "ok|1|1|100");
    SendToRoom(p::kLeaveRoomRequest, "nil");
    ASSERT_TRUE(RunUntilEvent("OnRoomConnectClosed"));
    // The number after "frame" is the connection the frame came on, 1 for the room, and the hex
    // text is its command. Comparing the whole text also fixes the order: the goodbye frame must
    // be delivered before the close event.
    EXPECT_EQ(Events(), "OnRoomConnected;frame 1 010102;frame 1 010302;OnRoomConnectClosed");
    EXPECT_EQ(Payload(2), "bye");
    EXPECT_EQ(RoomState(), -1);
}

TEST_F(RoomTest, ConnectToRoomAlwaysStartsAFreshConnection) {
    auto server = StartRoom();
    ConnectToRoom(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnRoomConnected"));
    // The direct GameCenter call keeps a live room connection.
    Lua("GameCenter.GetInstance():connectRoomServer('127.0.0.1', " + std::to_string(server->Port()) +
        ", 600000, 600000)");
    // Ten frames give a second connection time to reach the server; the count staying at 1 shows
    // that the live one was kept.
    RunFrames(10);
    EXPECT_EQ(server->Connections(), 1);

    ConnectToRoom(server->Port());
    // No frame runs between the call and this check, so the close event has to be raised inside
    // ConnectToRoom itself.
    EXPECT_EQ(EventCount("OnRoomConnectClosed"), 1) << "the old one is closed at once";
    // Counts run from the start of the test, so the second connect needs 2 here; with the default
    // of 1 the wait would end at once on the first event.
    ASSERT_TRUE(RunUntilEvent("OnRoomConnected", 2));
    EXPECT_EQ(server->Connections(), 2);
    EXPECT_EQ(Events(), "OnRoomConnected;OnRoomConnectClosed;OnRoomConnected");
    // The echo shows that the new connection carries traffic both ways, not just that it was
    // opened.
    SendToRoom(p::kRoomEchoRequest, "'fresh'");
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 1; }));
    EXPECT_EQ(Payload(1), "fresh");
}

TEST_F(RoomTest, ClosingTheRoomFromLuaIsHeardTwice) {
    auto server = StartRoom();
    ConnectToRoom(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnRoomConnected"));
    Lua("RoomProtocol.GetInstance():CloseRoomConnect()");
    // Both close events are already there without running a frame, so one Lua close raises the two
    // of them before it returns.
    EXPECT_EQ(Events(), "OnRoomConnected;OnRoomConnectClosed;OnRoomConnectClosed");
    EXPECT_EQ(RoomState(), -1);
}

TEST_F(RoomTest, ByNameWithTheLengthTheScriptGives) {
    auto server = StartRoom();
    Lua("RoomProtocol.GetInstance():_ConnectToRoom('localhost', " + std::to_string(server->Port()) +
        ", true, 600000, 600000)");
    ASSERT_TRUE(RunUntilEvent("OnRoomConnected"));
    // The room send writes the length it is given.
    Lua("GameCenter.GetInstance():sendMessageToRoom(" + std::to_string(p::kRoomEchoRequest) +
        ", 'abcdef', 3)");
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 1; }));
    // Six characters were passed with length 3, so only "abc" went out and came back.
    EXPECT_EQ(Payload(1), "abc");
}

TEST_F(RoomTest, ASendOnADownRoomConnectionIsTriedAndClosesIt) {
    // Binding a listener and then closing it yields a port that was just free, so a connect there
    // is refused at once and doesn't run into the time-out.
    LoopbackPeer closed;
    int refusingPort = closed.Port();
    closed.CloseListener();
    ConnectToRoom(refusingPort);
    // The wait watches the log because a refused connect leaves no event to wait for.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("connect error"); }));
    EXPECT_EQ(RoomState(), -1);
    EXPECT_EQ(Events(), "") << "a refused connect raises nothing";
    SendToRoom(p::kRoomEchoRequest, "'x'");
    EXPECT_TRUE(log.Contains("send message error"));
    EXPECT_EQ(Events(), "OnRoomConnectClosed") << "the failed send closed it, heard at once";
    EXPECT_EQ(GameCenter::GetInstance().Room(), nullptr);
}

using testing::StalledListener;

TEST_F(ScriptNetTest, AConnectTimeOutIsOneCloseEventPerConnection) {
    StalledListener stalled;
    ASSERT_TRUE(stalled.Ready());
    // The hall and room clients both connect to this same listener.
    std::string port = std::to_string(stalled.Port());
    // A short limit for both connections, so the wait for it stays short (the fixture resets it).
    GameCenter::GetInstance().SetSocketTimeout(std::chrono::milliseconds(200));
    Lua("GameCenter.GetInstance():connectHallServer('127.0.0.1', " + port + ", false, 600000, 600000)");
    Lua("RoomProtocol.GetInstance():ConnectToRoom('127.0.0.1', " + port + ", 600000, 600000)");
    ASSERT_TRUE(RunUntil(
        [&] { return EventCount("OnHallConectClosed") == 1 && EventCount("OnRoomConnectClosed") == 1; }));
    EXPECT_TRUE(log.Contains("connect Time Out"));
    EXPECT_EQ(GameCenter::GetInstance().Hall(), nullptr);
    EXPECT_EQ(GameCenter::GetInstance().Room(), nullptr);
    // The close after the time-out comes from a client no longer held: no second event.
    ASSERT_TRUE(RunUntil([&] { return log.Count("clientSocket Closed success") == 2; }));
    // Both sockets are closed by now; these frames let a late event reach the scripts before the
    // counts are checked again.
    RunFrames(10);
    EXPECT_EQ(EventCount("OnHallConectClosed"), 1);
    EXPECT_EQ(EventCount("OnRoomConnectClosed"), 1);
    // Neither connection may report success; a sum of 0 rules out both.
    EXPECT_EQ(EventCount("OnHallConnected") + EventCount("OnRoomConnected"), 0);
}

}  // namespace
}  // namespace hall::test
