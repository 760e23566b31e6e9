#include <atomic>
#include <stdexcept>
#include <thread>

#include "net/SocketTestSupport.h"

namespace hall::test {
namespace {

using Kind = RecordingListener::Kind;
using ByteVector = std::vector<uint8_t>;

TEST_F(SocketClientTest, TheTopByteOfACommandIdIsDropped) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer);
    client->SendMessage(0x7F010203, {}, 0);
    auto frame = peer.ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->cmd, 0x010203u);
    EXPECT_TRUE(frame->payload.empty());
    EXPECT_TRUE(frame->checkOk);
}

struct KeepAliveCase {
    const char* name;
    uint32_t cmd;
};

class KeepAliveTest : public SocketClientTest, public ::testing::WithParamInterface<KeepAliveCase> {};

TEST_P(KeepAliveTest, TheHeartbeatSendsTheNamesKeepAliveFrame) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer, GetParam().name, 10);
    for (int i = 0; i < 3; ++i) {
        auto frame = peer.ReadFrame();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->checkOk);
        EXPECT_EQ(frame->cmd, GetParam().cmd);
        EXPECT_TRUE(frame->payload.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Names, KeepAliveTest,
                         ::testing::Values(KeepAliveCase{"Hall", 0x000000}, KeepAliveCase{"Room", 0x010000},
                                           KeepAliveCase{"hall", 0x010000}, KeepAliveCase{"Other", 0x010000}),
                         [](const auto& info) { return std::string(info.param.name); });

ByteVector Pattern(int sender, int seq) {
    ByteVector payload(1 + static_cast<size_t>((seq * 997 + sender * 11) % 12000));
    payload[0] = static_cast<uint8_t>(sender);
    for (size_t i = 1; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(seq + i);
    return payload;
}

TEST_F(SocketClientTest, ConcurrentSendsAndHeartbeatsNeverInterleave) {
    LoopbackPeer peer;
    // A small window makes the socket take frames in parts, where interleaving would show.
    int small = 4096;
    setsockopt(peer.ListenerFd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    auto client = ConnectTo(peer, "Room", 1);
    constexpr int kSenders = 3;
    constexpr int kPerSender = 300;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&, s] {
            for (int seq = 0; seq < kPerSender; ++seq) {
                ByteVector payload = Pattern(s, seq);
                client->SendMessage(0x100 + s, payload, static_cast<int32_t>(payload.size()));
            }
        });
    }
    std::vector<int> next(kSenders, 0);
    int keepAlives = 0;
    int received = 0;
    while (received < kSenders * kPerSender) {
        auto frame = peer.ReadFrame();
        ASSERT_TRUE(frame) << "after " << received << " frames";
        ASSERT_TRUE(frame->checkOk);
        if (frame->cmd == SocketClient::kKeepAliveId) {
            ASSERT_TRUE(frame->payload.empty());
            ++keepAlives;
            continue;
        }
        int s = static_cast<int>(frame->cmd) - 0x100;
        ASSERT_TRUE(s >= 0 && s < kSenders) << "command " << frame->cmd;
        ASSERT_EQ(frame->payload, Pattern(s, next[s])) << "sender " << s;
        ++next[s];
        ++received;
    }
    for (auto& t : senders)
        t.join();
    EXPECT_EQ(listener.Count(Kind::Disconnected), 0u);
}

TEST_F(SocketClientTest, ALengthThatDisagreesWithThePayloadSendsNothing) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer);
    ByteVector abc = Bytes("abc");
    client->SendMessage(1, abc, 5);
    client->SendMessage(1, abc, -1);
    EXPECT_EQ(log.Count("does not fit the payload"), 2u);
    client->SendMessage(2, Bytes("abcdef"), 3);  // a shorter length sends that prefix
    auto frame = peer.ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->cmd, 2u);
    EXPECT_EQ(frame->payload, abc);
}

TEST_F(SocketClientTest, APayloadTooLargeForAFrameThrowsAndSendsNothing) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer);
    ByteVector tooLarge(ByteBuffer::MAX_LENGTH - 5, 1);
    EXPECT_THROW(client->SendMessage(1, tooLarge, static_cast<int32_t>(tooLarge.size())), std::out_of_range);
    client->SendMessage(2, 0, {}, 0);  // the overload that sends nothing
    ByteVector largest(ByteBuffer::MAX_LENGTH - 6, 2);
    client->SendMessage(3, largest, static_cast<int32_t>(largest.size()));
    auto frame = peer.ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->cmd, 3u);
    EXPECT_EQ(frame->payload, largest);
    EXPECT_EQ(listener.Count(Kind::Disconnected), 0u);
}

TEST_F(SocketClientTest, SendingWithoutAConnectionLogsTheError) {
    auto client = MakeClient("127.0.0.1", 1);
    client->SendMessage(1, {}, 0);
    EXPECT_EQ(log.TypeOf("send message error..the socket is not connected"), engine::LogType::Error);
    EXPECT_TRUE(listener.Events().empty()) << "no socket, so the close that follows is empty";

    LoopbackPeer peer;
    auto connected = ConnectTo(peer);
    connected->Closed();
    log.Clear();
    connected->SendMessage(1, {}, 0);
    EXPECT_TRUE(log.Contains("send message error.."));
    EXPECT_EQ(listener.Count(Kind::Disconnected), 1u);
}

TEST_F(SocketClientTest, ASendThatCannotCompleteTimesOutAndCloses) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer);
    client->SetTimeout(200ms);
    int small = 4096;
    setsockopt(peer.ConnectionFd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // The peer never reads: the socket buffers fill and one send waits out the (shortened) limit.
    ByteVector payload(ByteBuffer::MAX_LENGTH - 6, 3);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        for (int i = 0; i < 100000 && !stop; ++i)
            client->SendMessage(77, payload, static_cast<int32_t>(payload.size()));
    });
    bool closed = listener.WaitFor(Kind::Disconnected, 1, 3 * kPatience);
    stop = true;
    sender.join();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(log.Contains("Failed to SendMessage server.  cmdSendPrototolID=77"));
    EXPECT_EQ(client->SocketConnected(), -1);
}

}  // namespace
}  // namespace hall::test
