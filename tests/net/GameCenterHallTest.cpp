// The hall connection as the scripts see it: GameCenter and HallProtocol against halldev's
// hall server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "halldev/SampleProtocol.h"
#include "net/GameCenter.h"
#include "net/HallProtocol.h"
#include "net/LoopbackPeer.h"
#include "net/ScriptDelivery.h"
#include "net/ScriptNetFixture.h"

namespace hall::test {
namespace {

namespace p = dev::protocol;
using Kind = dev::FaultMode::Kind;

// Frames as the server decoded them, recorded on its connection threads.
class ServerFrames {
  public:
    // Construct it before ConnectHall, as the tests do, so that the handler is in place when the
    // first frame arrives.
    explicit ServerFrames(dev::GameServer& server) {
        server.OnFrame([this](const dev::Frame& frame) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_frames.push_back(frame);
        });
    }
    // Returns a copy made under the lock, so a test can walk the frames while connection threads
    // append more.
    std::vector<dev::Frame> Get() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_frames;
    }

  private:
    mutable std::mutex m_lock;  // guards m_frames
    std::vector<dev::Frame> m_frames;
};

class HallTest : public ScriptNetTest {
  protected:
    // The host is pasted into a quoted Lua string, so it must hold no quote or backslash. The
    // large default times keep heartbeats and the stale state out of tests that count frames; only
    // the silent-server test passes short ones.
    void ConnectHall(int port, const std::string& host = "127.0.0.1", bool isDomain = false,
                     int heartTime = 600000, int outTime = 600000) {
        Lua("GameCenter.GetInstance():connectHallServer('" + host + "', " + std::to_string(port) + ", " +
            (isDomain ? "true" : "false") + ", " + std::to_string(heartTime) + ", " +
            std::to_string(outTime) + ")");
    }
    // luaPayload is Lua source, not the bytes to send: a string needs its own quotes, as in
    // "'one'", and "nil" passes no payload at all.
    void SendToHall(uint32_t cmd, const std::string& luaPayload) {
        Lua("HallProtocol.GetInstance():sendMessageToHall(" + std::to_string(cmd) + ", " + luaPayload + ")");
    }
    // The tests rely on three values: 1 for a live connection, 0 for a stale one that is still
    // open, and -1 when there is no connection.
    int HallState() {
        return static_cast<int>(LuaNumber("return GameCenter.GetInstance():IsHallConnected()"));
    }
    // Counts from 1, as Lua does, so Payload(1) is the first frame the scripts received.
    std::string Payload(int i) { return LuaText("return NetLog.Payload(" + std::to_string(i) + ")"); }
};

TEST_F(HallTest, ConnectExchangeAndTheDoubleCloseEvent) {
    auto server = StartHall();
    EXPECT_EQ(HallState(), -1) << "before any connect";
    EXPECT_EQ(LuaNumber("return GameCenter.GetInstance():HallLastHeartTime()"), -1);

    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    EXPECT_EQ(HallState(), 1);
    double heart = LuaNumber("return GameCenter.GetInstance():HallLastHeartTime()");
    EXPECT_GE(heart, 0);
    EXPECT_LE(heart, 999);

    // Zero bytes survive both ways.
    SendToHall(p::kEchoRequest, "'abc\\0def'");
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 1; }));
    // The explicit length 7 is needed: built from the bare literal, the expected string would end
    // at the zero byte and hold only "abc".
    EXPECT_EQ(Payload(1), std::string("abc\0def", 7));
    EXPECT_EQ(LuaNumber("return NetLog.frames[1].connect"), 0);
    EXPECT_EQ(LuaNumber("return NetLog.frames[1].cmd"), p::kEchoReply);

    // The close reaches the scripts at once, twice: from the closed connection and from
    // HallProtocol itself.
    Lua("HallProtocol.GetInstance():CloseHallConnect()");
    // No frame runs between the close and this check, so both events must have been raised inside
    // the Lua call.
    EXPECT_EQ(Events(), "OnHallConnected;frame 0 000302;OnHallConectClosed;OnHallConectClosed");
    EXPECT_EQ(HallState(), -1);
    EXPECT_EQ(GameCenter::GetInstance().Hall(), nullptr);
    RunFrames(5);
    EXPECT_EQ(EventCount("OnHallConectClosed"), 2) << "no late event follows";
}

// HallProtocol's close raises one event of its own, and an open connection adds another. That
// gives 1 + 1 = 2 with a connection and 1 without; closing through GameCenter leaves out the
// first, giving 1 and 0.
struct CloseCase {
    const char* name;
    bool connected;
    const char* close;
    int events;  // "OnHallConectClosed" heard by the scripts
};

class HallCloseTest : public HallTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(HallCloseTest, ClosingFromLuaRaisesItsEvents) {
    auto server = StartHall();
    if (GetParam().connected) {
        ConnectHall(server->Port());
        ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    }
    Lua(GetParam().close);
    EXPECT_EQ(EventCount("OnHallConectClosed"), GetParam().events) << "at once, within the call";
    RunFrames(5);
    // The same count after five more frames rules out an event that was queued for the main thread
    // and delivered late.
    EXPECT_EQ(EventCount("OnHallConectClosed"), GetParam().events);
    EXPECT_EQ(HallState(), -1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Closes, HallCloseTest, ::testing::Values(
    CloseCase{"ProtocolOnOpenConnection", true, "HallProtocol.GetInstance():CloseHallConnect()", 2},
    CloseCase{"ProtocolWithoutConnection", false, "HallProtocol.GetInstance():CloseHallConnect()", 1},
    CloseCase{"GameCenterOnOpenConnection", true, "GameCenter.GetInstance():CloseHallConnect()", 1},
    CloseCase{"GameCenterWithoutConnection", false, "GameCenter.GetInstance():CloseHallConnect()", 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(HallTest, FramesReachLuaInArrivalOrderEachInItsOwnCall) {
    auto server = StartHall();
    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    Lua("for i = 1, 60 do HallProtocol.GetInstance():sendMessageToHall(" + std::to_string(p::kEchoRequest) +
        ", tostring(i)) end");
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 60; }));
    // Both sides join to "1,2,...,60", so one comparison covers the order, the content and the
    // number of frames.
    EXPECT_EQ(LuaText("local t = {} for i, f in ipairs(NetLog.frames) do t[i] = f.payload end "
                      "return table.concat(t, ',')"),
              LuaText("local t = {} for i = 1, 60 do t[i] = tostring(i) end return table.concat(t, ',')"));
}

TEST_F(HallTest, ABurstLargerThanTheStreamBufferArrivesWhole) {
    auto server = StartHall();
    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    // 400 frames of 70 bytes in one write, then the echo itself.
    SendToHall(p::kFaultRequest, "'burst:400'");
    SendToHall(p::kEchoRequest, "'last'");
    // 402 is the reply to the fault request, 400 burst frames and the echo. The burst is 400 * 70
    // = 28000 bytes, so frames have to be put together across several reads.
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 402; }));
    EXPECT_EQ(Payload(1), "ok|burst:400");
    // Frame 1 is the fault reply, so the burst fills 2 to 401. Each payload is 64 bytes, the 70 of
    // a frame less its 6-byte header.
    EXPECT_EQ(LuaNumber("local n = 0 for i = 2, 401 do "
                        "if NetLog.frames[i].payload == string.rep('b', 64) then n = n + 1 end end return n"),
              400);
    EXPECT_EQ(Payload(402), "last");
    EXPECT_EQ(HallState(), 1);
}

// A hall that floods while the main thread runs no frame: the frames waiting for the scripts
// stop at the backlog limit, the connection closes with a log line and the close event, and
// what was queued drains.
TEST_F(HallTest, AFloodWhileNoFrameRunsIsBoundedAndClosesTheHall) {
    auto server = StartHall();
    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    // The burst comes to 60000 * 70 = 4,200,000 bytes. It has to stay well above kMaxBacklogBytes,
    // so raising that limit may mean a larger burst here.
    SendToHall(p::kFaultRequest, "'burst:60000'");
    SendToHall(p::kEchoRequest, "'flood'");  // answered by 60000 frames of 70 bytes
    // Whichever queue fills first (the socket's own or the one to the main thread) closes it.
    const std::string closing =
        "more than its backlog limit of " + std::to_string(SocketClient::kMaxBacklogBytes);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Only sleeps and runs no frame: running one would hand queued frames to the scripts and drain
    // the very backlog that has to fill up. The deadline ends the wait if the close never comes.
    while (!log.Contains(closing) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(log.Contains("SocketClient Hall closes: ")) << "no close for the flood";
    ASSERT_TRUE(log.Contains(closing));
    // Read before any frame runs again, while the queue is still at its fullest.
    EXPECT_LE(ScriptDelivery::PendingReceiveBytes(HallProtocol::kConnectionIndex),
              SocketClient::kMaxBacklogBytes);
    ASSERT_TRUE(RunUntilEvent("OnHallConectClosed"));
    // Fewer than 60000 shows that the flood was cut off; more than 1000 shows that the frames
    // queued before the close were still delivered and not thrown away with the connection.
    EXPECT_LT(FrameCount(), 60000);
    EXPECT_GT(FrameCount(), 1000);
    // The byte count must return to zero once the queue has drained, or later frames would be
    // measured against a backlog that no longer exists.
    EXPECT_EQ(ScriptDelivery::PendingReceiveBytes(HallProtocol::kConnectionIndex), 0u);
}

TEST_F(HallTest, AnEmptyPayloadCrossesAsAnEmptyStringAndNilSendsASixByteFrame) {
    auto server = StartHall();
    ServerFrames seen(*server);
    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    SendToHall(p::kHallKeepAlive, "nil");  // the server echoes keep-alives, empty
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 1; }));
    // Type and length are joined, so "string0" tells an empty string from nil, which a plain
    // comparison of the text might not.
    EXPECT_EQ(LuaText("local s = NetLog.Payload(1) return type(s) .. #s"), "string0");
    auto frames = seen.Get();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, p::kHallKeepAlive);
    // With no payload, the frame is just the 6-byte header.
    EXPECT_TRUE(frames[0].payload.empty()) << "a header-only frame";
}

TEST_F(HallTest, TheServerDroppingTheHallIsHeardAfterItsLastFrames) {
    auto server = StartHall(dev::FaultMode{Kind::CloseAfter, 2});
    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    SendToHall(p::kEchoRequest, "'one'");
    SendToHall(p::kEchoRequest, "'two'");
    ASSERT_TRUE(RunUntilEvent("OnHallConectClosed"));
    // The close event must stand behind both frames: it may not overtake data that arrived before
    // the connection dropped.
    EXPECT_EQ(Events(), "OnHallConnected;frame 0 000302;frame 0 000302;OnHallConectClosed");
    EXPECT_EQ(HallState(), -1);
    RunFrames(5);
    // A drop by the server is heard once; the second event of the script's close comes from
    // HallProtocol, which is not called here.
    EXPECT_EQ(EventCount("OnHallConectClosed"), 1);
}

struct FaultCase {
    const char* name;
    const char* mode;
};

class HallFaultTest : public HallTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HallFaultTest, AConnectionTheServerBreaksIsClosedAndHeard) {
    auto server = StartHall();
    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    // The fault request is itself answered normally and only sets the mode. The echo sent after it
    // is the one that meets the broken stream, which is why exactly one frame, the "ok|" reply,
    // reaches the scripts.
    SendToHall(p::kFaultRequest, std::string("'") + GetParam().mode + "'");
    SendToHall(p::kEchoRequest, "'after'");
    ASSERT_TRUE(RunUntilEvent("OnHallConectClosed"));
    EXPECT_EQ(Payload(1), std::string("ok|") + GetParam().mode);
    EXPECT_EQ(FrameCount(), 1) << "nothing of the broken stream reaches the scripts";
    EXPECT_EQ(HallState(), -1);
    RunFrames(5);
    EXPECT_EQ(EventCount("OnHallConectClosed"), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Faults, HallFaultTest, ::testing::Values(
    FaultCase{"WrongCheckByte", "bad-check"},
    FaultCase{"HalfOpen", "half-open"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(HallTest, ASilentServerTurnsTheConnectionStaleAndAConnectCallThenDoesNothing) {
    auto server = StartHall(dev::FaultMode{Kind::Silent});
    ServerFrames seen(*server);
    // Heartbeat time 100 and time-out 300: the server answers nothing, so the connection goes
    // stale after roughly three unanswered heartbeats.
    ConnectHall(server->Port(), "127.0.0.1", false, 100, 300);
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    ASSERT_TRUE(RunUntil([&] { return HallState() == 0; }));
    // The heartbeat goes on while stale.
    size_t before = seen.Get().size();
    // Waits for two more frames, since a single one might already have been on its way when the
    // state turned to 0.
    ASSERT_TRUE(RunUntil([&] { return seen.Get().size() >= before + 2; }));
    EXPECT_EQ(seen.Get().back().command, p::kHallKeepAlive);

    // The call must leave the stale connection alone: no second connection at the server, no new
    // event and the state still 0.
    ConnectHall(server->Port());
    RunFrames(20);
    EXPECT_EQ(server->Connections(), 1) << "a stale connection is kept";
    EXPECT_EQ(HallState(), 0);
    EXPECT_EQ(Events(), "OnHallConnected");
}

TEST_F(HallTest, ARefusedConnectRaisesNothingAndTheNextConnectReplacesIt) {
    // Takes a port that was just free to listen on and closes the listener, so the connect is
    // refused at once and does not have to time out.
    LoopbackPeer closed;
    int refusingPort = closed.Port();
    closed.CloseListener();
    ConnectHall(refusingPort);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("connect error"); }));
    RunFrames(5);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(HallState(), -1);
    // A client in the slot does not mean a connection: Hall() is set here while the state is -1.
    // After a script's close the slot is empty instead.
    ASSERT_NE(GameCenter::GetInstance().Hall(), nullptr) << "the slot keeps the unconnected client";
    // A hall send on a down connection is skipped without an attempt.
    SendToHall(p::kEchoRequest, "'x'");
    EXPECT_FALSE(log.Contains("send message error"));

    auto server = StartHall();
    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    // Exactly one event: replacing a client that never connected must not raise a close, which
    // scripts would take for a lost hall.
    EXPECT_EQ(Events(), "OnHallConnected") << "the refused client went without an event";
}

struct AddressCase {
    const char* name;
    const char* host;
    bool isDomain;
};

class HallAddressTest : public HallTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(HallAddressTest, ConnectsByAddressAndByName) {
    auto server = StartHall();
    // A machine without IPv6 loopback cannot serve this case, so it is skipped, not failed.
    if (std::string(GetParam().host) == "::1" && !server->ListensOnIpv6())
        GTEST_SKIP() << "no IPv6 loopback here";
    ConnectHall(server->Port(), GetParam().host, GetParam().isDomain);
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    SendToHall(p::kEchoRequest, "'hi'");
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 1; }));
    EXPECT_EQ(Payload(1), "hi");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Addresses, HallAddressTest, ::testing::Values(
    AddressCase{"Ipv4", "127.0.0.1", false},
    AddressCase{"Localhost", "localhost", true},
    AddressCase{"Ipv6", "::1", false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(HallTest, AScriptErrorInTheReceiveFunctionCostsOnlyItsOwnFrame) {
    auto server = StartHall();
    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    // Wraps the recording function. For "boom" it raises before calling record, so that frame
    // never enters NetLog and the first one counted is "after".
    Lua(R"(
        local record = ProxyManager.OnReceiveSocketRawData
        function ProxyManager.OnReceiveSocketRawData(connect, cmd, payload)
            if payload == "boom" then error("script bug") end
            record(connect, cmd, payload)
        end
    )");
    SendToHall(p::kEchoRequest, "'boom'");
    SendToHall(p::kEchoRequest, "'after'");
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 1; }));
    EXPECT_EQ(Payload(1), "after");
    // One error for two frames: the failing call is counted and logged, and the next frame still
    // gets its own call.
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    EXPECT_TRUE(log.Contains("script bug"));
}

TEST_F(HallTest, ScriptSendsTheServerSeesAsTheScriptsMeantThem) {
    auto server = StartHall();
    ServerFrames seen(*server);
    ConnectHall(server->Port());
    ASSERT_TRUE(RunUntilEvent("OnHallConnected"));
    std::string echo = std::to_string(p::kEchoRequest);
    // The number and types of the arguments tell the forms apart: (1, 2, 'legacy') is the main/sub
    // form, while (echo, 'whole', 2) is command, payload and length. The second sends all 5 bytes
    // although the length says 2.
    Lua("local g = GameCenter.GetInstance()\n"
        // The main/sub command forms send nothing.
        "g:sendMessageToHall(1, 2, 'legacy')\n"
        "g:sendMessageToRoom(1, 2, 'legacy', 6)\n"
        "g:StartHeartBeat()\n"
        // The hall send takes the payload's own size, whatever the length says.
        "g:sendMessageToHall(" +
        echo +
        ", 'whole', 2)\n"
        // Too large for one frame: logged, not thrown at the script, the connection stays.
        "g:sendMessageToHall(" +
        echo +
        ", string.rep('x', 20000), 20000)\n"
        "HallProtocol.GetInstance():sendMessageToHall(" +
        echo + ", 'next')\n");
    ASSERT_TRUE(RunUntil([&] { return FrameCount() == 2; }));
    auto frames = seen.Get();
    // "next" goes out last on the same connection, so any frame from the earlier calls would have
    // arrived before it. Two frames therefore prove that the main/sub forms, StartHeartBeat and
    // the oversized send put nothing on the wire.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Text(), "whole");
    EXPECT_EQ(frames[1].Text(), "next");
    EXPECT_TRUE(log.Contains("not sent"));
    EXPECT_EQ(HallState(), 1);
    EXPECT_EQ(LuaText("return tostring(HallProtocol.GetInstance().IsLoginHallSuccess)"), "false");
}

}  // namespace
}  // namespace hall::test
