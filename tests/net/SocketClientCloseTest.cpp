#include <sys/socket.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "net/SocketTestSupport.h"

namespace hall::test {
namespace {

using Kind = RecordingListener::Kind;

TEST_F(SocketClientTest, APeerCloseIsClosedByTheReceiveThread) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer);
    peer.CloseConnection();
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected));
    auto events = listener.Events();
    EXPECT_NE(events.back().thread, std::this_thread::get_id());
    EXPECT_EQ(client->SocketConnected(), -1);
    EXPECT_TRUE(LogEventually("clientSocket Closed success->>>>>>Hall"));
    client->Closed();
    EXPECT_EQ(listener.Count(Kind::Disconnected), 1u) << "a second close is a no-op";
}

TEST_F(SocketClientTest, ThePeersLastFramesArriveBeforeItsClose) {
    LoopbackPeer peer;
    ConnectTo(peer);
    std::vector<uint8_t> last;
    for (int i = 0; i < 500; ++i) {
        auto frame = EncodeWireFrame(static_cast<uint32_t>(i), Bytes("bye"));
        last.insert(last.end(), frame.begin(), frame.end());
    }
    peer.Send(last);
    peer.CloseConnection();
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected));
    auto events = listener.Events();
    ASSERT_EQ(events.size(), 502u);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(events[1 + i].cmd, static_cast<uint32_t>(i));
    EXPECT_EQ(events.back().kind, Kind::Disconnected);
}

TEST_F(SocketClientTest, TheListenerMayCloseFromTheAnalyseThread) {
    LoopbackPeer peer;
    listener.SetHook([](SocketClient& client, const RecordingListener::Event& event) {
        if (event.kind == Kind::Message) client.Closed();
    });
    ConnectTo(peer);
    std::vector<uint8_t> many;
    for (int i = 0; i < 100; ++i) {
        auto frame = EncodeWireFrame(static_cast<uint32_t>(i), Bytes("x"));
        many.insert(many.end(), frame.begin(), frame.end());
    }
    peer.Send(many);
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected));
    // The recorder files the message once the hook (and the close inside it) has returned.
    ASSERT_TRUE(listener.WaitFor(Kind::Message));
    auto events = listener.Events();
    ASSERT_EQ(listener.Messages().size(), 1u) << "queued frames are dropped by the close";
    // The close ran inside the message call, on the analyse thread.
    EXPECT_EQ(events[1].kind, Kind::Disconnected);
    EXPECT_EQ(events[1].thread, listener.Messages()[0].thread);
    EXPECT_TRUE(peer.WaitForClientClose());
}

TEST_F(SocketClientTest, AListenerMayDropTheLastReferenceInACallback) {
    LoopbackPeer peer;
    std::mutex ownerLock;  // guards owner
    std::shared_ptr<SocketClient> owner =
        SocketClient::Create(ServerInfo{peer.Host(), peer.Port(), false}, "Room");
    owner->heartInterval = 600000;
    std::weak_ptr<SocketClient> weak = owner;
    listener.SetHook([&](SocketClient& client, const RecordingListener::Event& event) {
        if (event.kind != Kind::Message) return;
        {
            std::lock_guard<std::mutex> lock(ownerLock);
            owner.reset();
        }
        client.Closed();
    });
    owner->Regiester(&listener);
    owner->startConnect();
    ASSERT_TRUE(peer.Accept());
    peer.SendFrame(1, {});
    // The message is recorded last, after the close made inside its call.
    ASSERT_TRUE(listener.WaitFor(Kind::Message));
    EXPECT_EQ(listener.Count(Kind::Disconnected), 1u);
    EXPECT_TRUE(Eventually([&] { return weak.expired(); }));
}

TEST_F(SocketClientTest, OfRacingClosesOneDoesTheWork) {
    for (int round = 0; round < 20; ++round) {
        RecordingListener roundListener;
        LoopbackPeer peer;
        auto client = SocketClient::Create(ServerInfo{peer.Host(), peer.Port(), false}, "Hall");
        client->heartInterval = 1;
        client->Regiester(&roundListener);
        client->startConnect();
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(roundListener.WaitFor(Kind::Connected));

        // Two callers, the peer's close and the heartbeat all at once.
        std::barrier start(3);
        std::thread a([&] {
            start.arrive_and_wait();
            client->Closed();
        });
        std::thread b([&] {
            start.arrive_and_wait();
            client->Closed();
        });
        start.arrive_and_wait();
        peer.CloseConnection();
        a.join();
        b.join();
        ASSERT_TRUE(roundListener.WaitFor(Kind::Disconnected));
        std::weak_ptr<SocketClient> weak = client;
        client.reset();
        ASSERT_TRUE(Eventually([&] { return weak.expired(); }));
        EXPECT_EQ(roundListener.Count(Kind::Disconnected), 1u) << "round " << round;
    }
    EXPECT_EQ(log.Count("clientSocket Closed success->>>>>>Hall"), 20u);
}

TEST_F(SocketClientTest, SendsRacingACloseEndCleanly) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer, "Room", 1);
    std::atomic<int> sent{0};
    std::thread sender([&] {
        for (int i = 0; i < 5000; ++i) {
            client->SendMessage(5, Bytes("payload"), 7);
            sent = i + 1;
        }
    });
    // Let some frames go first so the close lands in the middle of the stream.
    Eventually([&] { return sent >= 50; });
    client->Closed();
    sender.join();
    EXPECT_EQ(listener.Count(Kind::Disconnected), 1u);
    EXPECT_TRUE(peer.WaitForClientClose());
}

TEST_F(SocketClientTest, APeerResetDuringHeartbeatsClosesOnce) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer, "Hall", 1);
    ASSERT_TRUE(peer.ReadFrame());
    linger reset{1, 0};  // close with a reset, so the next heartbeat write fails too
    setsockopt(peer.ConnectionFd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    peer.CloseConnection();
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected));
    EXPECT_TRUE(Eventually([&] { return client->SocketConnected() == -1; }));
    EXPECT_EQ(listener.Count(Kind::Disconnected), 1u);
}

}  // namespace
}  // namespace hall::test
