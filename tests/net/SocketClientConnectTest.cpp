#include <sys/socket.h>

#include "net/EndpointResolver.h"
#include "net/SocketTestSupport.h"
#include "support/StalledListener.h"

namespace hall::test {
namespace {

using Kind = RecordingListener::Kind;

class SocketClientFamilyTest : public SocketClientTest, public ::testing::WithParamInterface<int> {};

TEST_P(SocketClientFamilyTest, ConnectsAndExchangesFramesBothWays) {
    LoopbackPeer peer(GetParam());
    auto client = MakeClient(peer.Host(), peer.Port());
    EXPECT_EQ(client->SocketConnected(), -1) << "before connecting";
    client->startConnect();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(listener.WaitFor(Kind::Connected));
    EXPECT_EQ(client->SocketConnected(), 1);
    EXPECT_TRUE(log.Contains("connectSuccess"));
    EXPECT_TRUE(log.Contains("StartWorkers"));
    EXPECT_TRUE(log.Contains("Heart Beat Thread Start!!1"));
    EXPECT_TRUE(log.Contains(GetParam() == AF_INET6
                                 ? "Socket AddressFamily :InterNetworkV6  ServerIp:::1.....::1"
                                 : "Socket AddressFamily :InterNetwork  ServerIp:127.0.0.1"));

    auto hello = Bytes("hello");
    client->SendMessage(0x123456, hello, static_cast<int32_t>(hello.size()));
    auto frame = peer.ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->checkOk);
    EXPECT_EQ(frame->cmd, 0x123456u);
    EXPECT_EQ(frame->payload, hello);

    peer.SendFrame(0xABCDEF, Bytes("world"));
    ASSERT_TRUE(listener.WaitFor(Kind::Message));
    auto message = listener.Messages().at(0);
    EXPECT_EQ(message.cmd, 0xABCDEFu);
    EXPECT_EQ(message.payload, Bytes("world"));
    EXPECT_EQ(message.length, 5);

    client->Closed();
    EXPECT_EQ(client->SocketConnected(), -1);
    EXPECT_EQ(listener.Count(Kind::Disconnected), 1u);
    EXPECT_TRUE(peer.WaitForClientClose());
}

INSTANTIATE_TEST_SUITE_P(Families, SocketClientFamilyTest, ::testing::Values(AF_INET, AF_INET6),
                         [](const auto& info) { return info.param == AF_INET6 ? "IPv6" : "IPv4"; });

TEST_F(SocketClientTest, ConnectsByName) {
    std::string error;
    auto first = EndpointResolver::ResolveHostName("localhost", error);
    ASSERT_TRUE(first) << error;
    LoopbackPeer peer(*first == "::1" ? AF_INET6 : AF_INET);
    auto client = MakeClient("localhost", peer.Port(), true);
    client->startConnect();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(listener.WaitFor(Kind::Connected));
    EXPECT_TRUE(log.Contains("IP:........................." + *first));
    EXPECT_EQ(client->SocketConnected(), 1);
}

TEST_F(SocketClientTest, ARefusedConnectRaisesNoEventAndReadsMinusOne) {
    int port;
    {
        LoopbackPeer closed;
        port = closed.Port();
    }
    auto client = MakeClient("127.0.0.1", port);
    client->startConnect();
    ASSERT_TRUE(LogEventually("connect error"));
    EXPECT_TRUE(listener.Events().empty());
    EXPECT_EQ(client->SocketConnected(), -1);

    // The unconnected socket is still there, so closing does the whole work.
    client->Closed();
    EXPECT_TRUE(log.Contains("clientSocket Closed success->>>>>>Hall"));
    EXPECT_EQ(listener.Count(Kind::Disconnected), 1u);
}

TEST_F(SocketClientTest, AnUnresolvableNameEndsTheConnectQuietly) {
    // Not a valid host name: refused by the resolver itself, no name server is asked.
    auto client = MakeClient("no such host!", 80, true);
    client->startConnect();
    ASSERT_TRUE(LogEventually("cannot resolve"));
    EXPECT_EQ(client->SocketConnected(), -1);
    client->Closed();
    EXPECT_TRUE(log.Contains("NetSocketClose"));
    EXPECT_FALSE(log.Contains("clientSocket Closed success"));
    EXPECT_TRUE(listener.Events().empty());
}

TEST_F(SocketClientTest, ClosingAClientThatNeverConnectedOnlyLogs) {
    auto client = MakeClient("127.0.0.1", 1);
    client->Closed();
    client->Closed();
    EXPECT_EQ(log.Count("NetSocketClose"), 2u);
    EXPECT_FALSE(log.Contains("clientSocket Closed success"));
    EXPECT_TRUE(listener.Events().empty());
}

TEST_F(SocketClientTest, OnlyTheFirstStartConnectCounts) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer);
    client->startConnect();
    EXPECT_TRUE(log.Contains("connects only once"));
    EXPECT_EQ(log.Count("StartWorkers"), 1u);
}

using testing::StalledListener;

TEST_F(SocketClientTest, AConnectThatDoesNotCompleteTimesOutThenCloses) {
    StalledListener stalled;
    ASSERT_TRUE(stalled.Ready());
    auto client = MakeClient("127.0.0.1", stalled.Port());
    // A short limit, so the wait for it stays short; the path is that of the default 10 s.
    client->SetTimeout(200ms);
    client->startConnect();
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected, 1, 3 * kPatience));
    auto events = listener.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::TimedOut);
    EXPECT_EQ(events[1].kind, Kind::Disconnected);
    EXPECT_TRUE(log.Contains("connect Time Out"));
    EXPECT_TRUE(log.Contains("SocketClient------ConnectWorker---------"));
    EXPECT_EQ(client->SocketConnected(), -1);
}

TEST_F(SocketClientTest, ClosingDuringTheConnectStopsItWithoutATimeOut) {
    StalledListener stalled;
    ASSERT_TRUE(stalled.Ready());
    auto client = MakeClient("127.0.0.1", stalled.Port());
    client->startConnect();
    ASSERT_TRUE(LogEventually("Socket AddressFamily"));
    client->Closed();
    // Either Closed waited for the connect thread, or that thread finds the client closed
    // before it creates its socket: no time-out can follow.
    EXPECT_EQ(listener.Count(Kind::TimedOut), 0u);
    EXPECT_LE(listener.Count(Kind::Disconnected), 1u);
    EXPECT_FALSE(log.Contains("connect Time Out"));
}

}  // namespace
}  // namespace hall::test
