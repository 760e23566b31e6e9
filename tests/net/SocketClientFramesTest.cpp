#include <atomic>
#include <thread>

#include "net/SocketTestSupport.h"

namespace hall::test {
namespace {

using Kind = RecordingListener::Kind;
using ByteVector = std::vector<uint8_t>;

ByteVector Join(std::initializer_list<ByteVector> parts) {
    ByteVector all;
    for (const ByteVector& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(SocketClientTest, SeveralFramesInOneWriteArriveInOrder) {
    LoopbackPeer peer;
    ConnectTo(peer);
    peer.Send(Join({EncodeWireFrame(1, Bytes("one")), EncodeWireFrame(2, {}),
                    EncodeWireFrame(0xFFFFFF, Bytes("three"))}));
    ASSERT_TRUE(listener.WaitFor(Kind::Message, 3));
    auto messages = listener.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].cmd, 1u);
    EXPECT_EQ(messages[0].payload, Bytes("one"));
    EXPECT_EQ(messages[1].cmd, 2u);
    EXPECT_TRUE(messages[1].payload.empty());
    EXPECT_EQ(messages[1].length, 0);
    EXPECT_EQ(messages[2].cmd, 0xFFFFFFu);
    EXPECT_EQ(messages[2].payload, Bytes("three"));
}

TEST_F(SocketClientTest, AFrameSentByteByByteArrivesOnceWhole) {
    LoopbackPeer peer;
    ConnectTo(peer);
    ByteVector frame = EncodeWireFrame(7, ByteVector(300, 0x42));
    for (uint8_t b : frame) {
        peer.Send(ByteVector{b});
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // pacing of the peer, nothing is timed
    }
    peer.SendFrame(8, {});
    ASSERT_TRUE(listener.WaitFor(Kind::Message, 2));
    auto messages = listener.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].payload, ByteVector(300, 0x42));
    EXPECT_EQ(messages[1].cmd, 8u);
}

TEST_F(SocketClientTest, ABurstFarLargerThanTheStreamBufferIsDeliveredWhole) {
    LoopbackPeer peer;
    ConnectTo(peer);
    constexpr int kFrames = 3000;  // about 210 KB in one write
    ByteVector burst;
    for (int i = 0; i < kFrames; ++i) {
        ByteVector payload(64, static_cast<uint8_t>(i));
        payload[0] = static_cast<uint8_t>(i >> 8);
        ByteVector frame = EncodeWireFrame(static_cast<uint32_t>(i), payload);
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    // Plus the largest frame there is, straddling whatever the reads cut.
    ByteVector largest = EncodeWireFrame(kFrames, ByteVector(ByteBuffer::MAX_LENGTH - 6, 0x77));
    burst.insert(burst.end(), largest.begin(), largest.end());
    peer.Send(burst);
    ASSERT_TRUE(listener.WaitFor(Kind::Message, kFrames + 1));
    auto messages = listener.Messages();
    ASSERT_EQ(messages.size(), static_cast<size_t>(kFrames + 1));
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_EQ(messages[i].cmd, static_cast<uint32_t>(i));
        ASSERT_EQ(messages[i].payload[0], static_cast<uint8_t>(i >> 8));
        ASSERT_EQ(messages[i].payload[63], static_cast<uint8_t>(i));
    }
    EXPECT_EQ(messages[kFrames].payload.size(), static_cast<size_t>(ByteBuffer::MAX_LENGTH - 6));
    EXPECT_EQ(listener.Count(Kind::Disconnected), 0u);
}

// A peer that floods faster than the listener takes frames: the receive queue stops at the
// backlog limit and the connection closes with a log line.
TEST_F(SocketClientTest, AFloodPastTheReceiveBacklogClosesTheConnection) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer);
    client->SetBacklogLimit(64 * 1024);
    std::atomic<bool> release{false};
    listener.SetHook([&](SocketClient&, const RecordingListener::Event& event) {
        while (event.kind == Kind::Message && !release)
            std::this_thread::sleep_for(1ms);
    });
    ByteVector flood;
    for (int i = 0; i < 2000; ++i) {  // 140 KB of 64-byte frames
        ByteVector frame = EncodeWireFrame(5, ByteVector(64, 0x55));
        flood.insert(flood.end(), frame.begin(), frame.end());
    }
    std::thread flooder([&] {
        try {
            peer.Send(flood);
        } catch (const std::exception&) {
            // the client closed first
        }
    });
    const bool logged =
        LogEventually("received frames wait for the listener, more than its backlog limit of 65536 bytes");
    release = true;
    flooder.join();
    ASSERT_TRUE(logged);
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected));
    EXPECT_LT(listener.Count(Kind::Message), 2000u / 2) << "what passed the limit was dropped";
}

// A listener that cannot keep up says so; the client closes the connection.
TEST_F(SocketClientTest, AListenerRefusingAFrameClosesTheConnection) {
    class Refusing : public RecordingListener {
      public:
        bool didReceiveMessage(SocketClient& client, uint32_t cmdId, std::vector<uint8_t> payload,
                               int32_t length) override {
            RecordingListener::didReceiveMessage(client, cmdId, std::move(payload), length);
            return cmdId != 2;
        }
    } refusing;
    LoopbackPeer peer;
    auto client = MakeClient(peer.Host(), peer.Port());
    client->Regiester(&refusing);
    client->startConnect();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(refusing.WaitFor(Kind::Connected));
    peer.Send(Join({EncodeWireFrame(1, {}), EncodeWireFrame(2, {}), EncodeWireFrame(3, {})}));
    ASSERT_TRUE(refusing.WaitFor(Kind::Disconnected));
    EXPECT_EQ(refusing.Count(Kind::Message), 2u);
    EXPECT_TRUE(log.Contains("SocketClient Hall closes: frames wait for the listener to handle them"));
    client->UnRegiester();
    refusing.Events();
}

TEST_F(SocketClientTest, FramesShorterThanTheHeaderAreSkippedSilently) {
    LoopbackPeer peer;
    ConnectTo(peer);
    // Lengths 0, 1 and 3: frames of 2, 3 and 5 bytes.
    peer.Send(ByteVector{0x00, 0x00});
    peer.Send(Join({ByteVector{0x00, 0x01, 0xAA}, ByteVector{0x00, 0x03, 0x01, 0x02, 0x03},
                    EncodeWireFrame(9, Bytes("ok"))}));
    ASSERT_TRUE(listener.WaitFor(Kind::Message));
    peer.SendFrame(10, {});
    ASSERT_TRUE(listener.WaitFor(Kind::Message, 2));
    auto messages = listener.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].cmd, 9u);
    EXPECT_EQ(messages[1].cmd, 10u);
    EXPECT_FALSE(log.Contains("Failed to decoderSocketData"));
    EXPECT_EQ(listener.Count(Kind::Disconnected), 0u);
}

TEST_F(SocketClientTest, AWrongCheckByteClosesTheConnection) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer);
    ByteVector bad = EncodeWireFrame(2, Bytes("bad"));
    bad[2] ^= 0x01;
    peer.Send(Join({EncodeWireFrame(1, Bytes("good")), bad, EncodeWireFrame(3, Bytes("after"))}));
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected));
    EXPECT_EQ(log.TypeOf("===================>Failed to decoderSocketData.<========"),
              engine::LogType::Error);
    EXPECT_TRUE(LogEventually("SocketClient------AnalyseLoop---------end"));
    auto messages = listener.Messages();
    ASSERT_EQ(messages.size(), 1u) << "nothing is delivered after the corrupt frame";
    EXPECT_EQ(messages[0].cmd, 1u);
    EXPECT_EQ(client->SocketConnected(), -1);
    EXPECT_TRUE(peer.WaitForClientClose());
}

TEST_F(SocketClientTest, ALengthFieldNoFrameCanHaveClosesTheConnection) {
    LoopbackPeer peer;
    ConnectTo(peer);
    peer.Send(Join({EncodeWireFrame(1, Bytes("good")), ByteVector{0xFF, 0xFF, 0x00, 0x00}}));
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected));
    EXPECT_TRUE(log.Contains("received a frame length of 65535"));
    auto messages = listener.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].cmd, 1u);
    EXPECT_TRUE(peer.WaitForClientClose());
}

TEST_F(SocketClientTest, APeerClosingMidFrameClosesTheClient) {
    LoopbackPeer peer;
    ConnectTo(peer);
    ByteVector frame = EncodeWireFrame(1, ByteVector(100, 1));
    peer.Send(ByteVector(frame.begin(), frame.begin() + 50));
    peer.CloseConnection();
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected));
    EXPECT_TRUE(listener.Messages().empty());
    EXPECT_TRUE(log.Contains("clientSocket Closed success->>>>>>Hall"));
}

TEST_F(SocketClientTest, NoFrameIsDeliveredBeforeTheConnectEvent) {
    LoopbackPeer peer;
    // The connect event lingers while the peer's greeting arrives; it must still come first.
    listener.SetHook([&](SocketClient&, const RecordingListener::Event& event) {
        if (event.kind == Kind::Connected) listener.WaitFor(Kind::Message, 1, 300ms);
    });
    auto client = MakeClient(peer.Host(), peer.Port());
    client->startConnect();
    ASSERT_TRUE(peer.Accept());
    peer.SendFrame(1, Bytes("greeting"));
    ASSERT_TRUE(listener.WaitFor(Kind::Message));
    auto events = listener.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Connected);
    EXPECT_EQ(events[1].kind, Kind::Message);
}

TEST_F(SocketClientTest, ASilentPeerTurnsTheConnectionStaleAndAFrameRevivesIt) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer, "Hall", 20);
    client->heatOutTime = 150;
    ASSERT_TRUE(Eventually([&] { return client->SocketConnected() == 0; }));
    // Still sending keep-alives meanwhile.
    auto keepAlive = peer.ReadFrame();
    ASSERT_TRUE(keepAlive);
    EXPECT_EQ(keepAlive->cmd, SocketClient::kHallKeepAliveId);

    int32_t stateOnArrival = -2;
    listener.SetHook([&](SocketClient& c, const RecordingListener::Event& event) {
        // The frame's time is taken just before it is handed on.
        if (event.kind == Kind::Message) stateOnArrival = c.SocketConnected();
    });
    peer.SendFrame(5, {});
    ASSERT_TRUE(listener.WaitFor(Kind::Message));
    EXPECT_EQ(stateOnArrival, 1);
    EXPECT_GE(client->GetLastHeartTime(), 0);
    EXPECT_LE(client->GetLastHeartTime(), 999);
}

}  // namespace
}  // namespace hall::test
