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
    // About 5 MB are queued at once (sends do not wait for the socket): room for all of it.
    client->SetBacklogLimit(size_t{64} << 20);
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

// A peer that accepts and never reads: the socket buffers fill, the writer thread waits out
// the (shortened) limit and closes, while every send returned at once.
TEST_F(SocketClientTest, SendsToAPeerThatNeverReadsReturnAtOnceAndTheWriterTimesOut) {
    LoopbackPeer peer;
    int small = 4096;
    setsockopt(peer.ListenerFd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    auto client = ConnectTo(peer);
    client->SetTimeout(1500ms);
    client->SetBacklogLimit(size_t{64} << 20);
    ByteVector payload(ByteBuffer::MAX_LENGTH - 6, 3);
    for (int i = 0; i < 600; ++i)  // 39 MB
        client->SendMessage(77, payload, static_cast<int32_t>(payload.size()));
    client->SendMessage(78, Bytes("last"), 4);
    // Far more than the socket holds was sent, and no send waited for the time-out.
    EXPECT_EQ(listener.Count(Kind::Disconnected), 0u);
    EXPECT_NE(client->SocketConnected(), -1);
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected, 1, 3 * kPatience));
    EXPECT_TRUE(log.Contains("Failed to SendMessage server.  cmdSendPrototolID=77"));
    EXPECT_EQ(client->SocketConnected(), -1);
}

TEST_F(SocketClientTest, FramesQueuedForSendingGoOutInOrder) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer, "Room");
    for (int seq = 0; seq < 200; ++seq) {
        ByteVector payload = Pattern(1, seq);
        client->SendMessage(0x200 + seq, payload, static_cast<int32_t>(payload.size()));
    }
    for (int seq = 0; seq < 200; ++seq) {
        auto frame = peer.ReadFrame();
        ASSERT_TRUE(frame) << seq;
        EXPECT_EQ(frame->cmd, static_cast<uint32_t>(0x200 + seq));
        EXPECT_EQ(frame->payload, Pattern(1, seq));
    }
}

// What waits to be sent is bounded too: past the limit the connection closes with a log line.
TEST_F(SocketClientTest, ASendBacklogOverTheLimitClosesTheConnection) {
    LoopbackPeer peer;
    auto client = ConnectTo(peer);
    client->SetBacklogLimit(200000);
    ByteVector payload(ByteBuffer::MAX_LENGTH - 6, 4);
    for (int i = 0; i < 400 && listener.Count(Kind::Disconnected) == 0; ++i)
        client->SendMessage(79, payload, static_cast<int32_t>(payload.size()));
    ASSERT_TRUE(listener.WaitFor(Kind::Disconnected));
    EXPECT_TRUE(log.Contains("bytes of frames wait to be sent, more than its backlog limit of 200000 bytes"));
}

}  // namespace
}  // namespace hall::test
