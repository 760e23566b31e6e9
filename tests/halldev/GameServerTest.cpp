/*
 * Runs a room server and a hall server in the test process and talks to them over loopback TCP
 * sockets, comparing the reply frames with expected texts. The fixture starts both servers before
 * a test, the room first because the hall's room list carries its port. RawClient sends frames and
 * gathers the replies, and its frame list grows across reads, so tests count frames from the start
 * of the connection. Login, room list and fault modes go to the hall's port, the two games
 * straight to the room's port.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "halldev/GameServer.h"
#include "halldev/SampleProtocol.h"
#include "wire/ByteBuffer.h"
#include "wire/FrameCutter.h"

using namespace hall;
using namespace hall::dev;
namespace p = hall::dev::protocol;

namespace {

// A bare client: frames in, frames out, with a deadline on every read.
class RawClient {
  public:
    explicit RawClient(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect is only recorded here; a test that depends on it checks the flag
        // itself.
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { ::close(fd); }
    void Send(uint32_t cmd, const std::string& text) {
        auto f = BuildFrame(cmd, text);
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process. A failed ASSERT leaves Send only, not the calling test.
        ASSERT_EQ(::send(fd, f.data(), f.size(), MSG_NOSIGNAL), static_cast<ssize_t>(f.size()));
    }
    // Reads until `count` frames arrived, the peer closed, or 5 s passed.
    std::vector<std::optional<Frame>> Read(size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (frames.size() < count && !closed && std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{fd, POLLIN, 0};
            // The short wait brings the loop back to its deadline check even when nothing arrives.
            if (::poll(&pfd, 1, 100) <= 0) continue;
            ssize_t n =
                ::recv(fd, stream.Data() + stream.Length(), static_cast<size_t>(stream.Remaining()), 0);
            // Zero is the peer's orderly end and a negative value an error; both count as closed.
            if (n <= 0) {
                closed = true;
                break;
            }
            // The bytes already lie in the buffer's free tail, where recv put them; pushing them
            // adds them to its length. TCP keeps no frame borders, so one read may bring part of a
            // frame or several frames.
            stream.PushByteArray({stream.Data() + stream.Length(), static_cast<size_t>(n)});
            if (stream.Length() >= 3)
                FrameCutter::Cut(stream,
                                 [&](std::span<const uint8_t> f) { frames.push_back(DecodeFrame(f)); });
        }
        return frames;
    }
    int fd;
    bool connected = false;
    // Set only inside Read, so a close by the server goes unnoticed until the next Read.
    bool closed = false;
    ByteBuffer stream;
    // Kept between calls, which makes the count given to Read a running total. A frame that fails
    // to decode still takes a place, as an empty optional.
    std::vector<std::optional<Frame>> frames;
};

class GameServerTest : public ::testing::Test {
  public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(room.Start(error)) << error;
        hall.SetRoomPort(room.Port());
        ASSERT_TRUE(hall.Start(error)) << error;
    }
    GameServer room{{GameServer::Role::Room}};
    GameServer hall{{GameServer::Role::Hall}};
};

TEST_F(GameServerTest, LoginRoomListAndAGameOfGuesses) {
    RawClient c(hall.Port());
    ASSERT_TRUE(c.connected);
    c.Send(p::kLoginRequest, "alice|secret");
    c.Send(p::kRoomListRequest, "");
    c.Send(p::kHallKeepAlive, "");
    auto frames = c.Read(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->command, p::kLoginReply);
    EXPECT_EQ(frames[0]->Text(), "ok|10005|alice");
    EXPECT_EQ(frames[1]->Text(), "1|Beginners|127.0.0.1|" + std::to_string(room.Port()) +
                                     "\n2|Masters|127.0.0.1|" + std::to_string(room.Port()) + "\n");
    EXPECT_EQ(frames[2]->command, p::kHallKeepAlive);

    RawClient r(room.Port());
    r.Send(p::kJoinRoomRequest, "1|alice");
    ASSERT_EQ(r.Read(1).size(), 1u);
    int low = 1, high = 100;
    std::string answer;
    // Halving 1 to 100 needs at most seven guesses, so ten are enough. For a secret of 37: 50 is
    // high, 25 is low, 37 wins. The rfind at position 0 tests for the prefix, as the winning reply
    // carries more text.
    for (int i = 0; i < 10 && answer.rfind("win", 0) != 0; ++i) {
        int guess = (low + high) / 2;
        r.Send(p::kGuessRequest, std::to_string(guess));
        // One join reply plus i + 1 answers: the first guess waits for 2 frames in total, the
        // second for 3.
        auto got = r.Read(2 + static_cast<size_t>(i));
        ASSERT_EQ(got.size(), 2u + static_cast<size_t>(i));
        answer = got.back()->Text();
        if (answer == "low") low = guess + 1;
        if (answer == "high") high = guess - 1;
    }
    EXPECT_EQ(answer.rfind("win|", 0), 0u) << answer;
    r.Send(p::kLeaveRoomRequest, "");
    // Asks for more frames than will come, so that the loop ends on the server's close.
    r.Read(100);
    EXPECT_TRUE(r.closed);
}

// The dice game: rolls only in a room, three rounds, an outcome that matches the totals of
// the rolls, and no fourth roll.
TEST_F(GameServerTest, DiceRoundsEndWithTheOutcomeOfTheirTotals) {
    RawClient r(room.Port());
    ASSERT_TRUE(r.connected);
    r.Send(p::kRollRequest, "");
    auto got = r.Read(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->Text(), "fail|not in a room");

    r.Send(p::kJoinRoomRequest, "2|bob");
    r.Send(p::kRollRequest, "");
    r.Send(p::kRollRequest, "");
    r.Send(p::kRollRequest, "");
    r.Send(p::kRollRequest, "");
    // Six requests give seven frames, because the third roll is answered by its result and then by
    // the outcome.
    got = r.Read(7);
    ASSERT_EQ(got.size(), 7u);
    int mine = 0, yours = 0;
    for (int round = 1; round <= 3; ++round) {
        // Indexes 0 and 1 hold the refused roll and the join reply, so round 1 is at index 2 and
        // round 3 at index 4.
        const Frame& f = *got[static_cast<size_t>(round) + 1];
        EXPECT_EQ(f.command, p::kRollReply);
        int a = 0, b = 0, at = 0, of = 0;
        ASSERT_EQ(std::sscanf(f.Text().c_str(), "roll|%d|%d|%d|%d", &at, &of, &a, &b), 4) << f.Text();
        EXPECT_EQ(at, round);
        EXPECT_EQ(of, 3);
        EXPECT_TRUE(a >= 1 && a <= 6 && b >= 1 && b <= 6) << f.Text();
        mine += a;
        yours += b;
    }
    std::string outcome = mine > yours ? "win" : mine < yours ? "lose" : "draw";
    // Totals of 12 and 9 must give "over|win|12|9".
    EXPECT_EQ(got[5]->Text(), "over|" + outcome + "|" + std::to_string(mine) + "|" + std::to_string(yours));
    EXPECT_EQ(got[6]->Text(), "fail|the game is over");
}

TEST_F(GameServerTest, FaultModesChosenPerConnection) {
    struct Case {
        std::string mode;
        std::function<void(RawClient&)> check;
    };
    std::vector<Case> cases = {
        {"close-after:1",
         [](RawClient& c) {
             c.Send(p::kEchoRequest, "x");
             c.Read(5);
             EXPECT_TRUE(c.closed);
         }},
        {"bad-check",
         [](RawClient& c) {
             c.Send(p::kEchoRequest, "x");
             auto f = c.Read(1);
             ASSERT_EQ(f.size(), 1u);
             EXPECT_FALSE(f[0].has_value());  // the check byte does not match
         }},
        {"split",
         [](RawClient& c) {
             c.Send(p::kEchoRequest, "split me");
             auto f = c.Read(1);
             ASSERT_EQ(f.size(), 1u);
             EXPECT_EQ(f[0]->Text(), "split me");
         }},
        {"burst:400",
         [](RawClient& c) {
             c.Send(p::kEchoRequest, "last");
             auto f = c.Read(401);  // 400 × 70 bytes: well over one 16 KiB buffer
             ASSERT_EQ(f.size(), 401u);
             EXPECT_EQ(f.back()->Text(), "last");
         }},
        {"silent",
         [](RawClient& c) {
             c.Send(p::kEchoRequest, "x");
             // A closed connection would be readable and make poll return 1, so 0 shows it both
             // open and quiet for 200 ms.
             pollfd pfd{c.fd, POLLIN, 0};
             EXPECT_EQ(::poll(&pfd, 1, 200), 0);
         }},
        {"half-open",
         [](RawClient& c) {
             c.Read(1);
             EXPECT_TRUE(c.closed);  // the server's sending side is closed
             c.Send(p::kEchoRequest, "still read");
         }},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.mode);
        // A mode holds for one connection, so every case opens its own.
        RawClient c(hall.Port());
        c.Send(p::kFaultRequest, test.mode);
        auto ack = c.Read(1);
        ASSERT_EQ(ack.size(), 1u);
        EXPECT_EQ(ack[0]->Text(), "ok|" + test.mode);
        // Drops the acknowledgement so that the counts inside the check start at zero.
        c.frames.clear();
        test.check(c);
    }
    RawClient bad(hall.Port());
    bad.Send(p::kFaultRequest, "explode");
    auto reply = bad.Read(1);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0]->Text(), "fail|unknown mode explode");
}

TEST_F(GameServerTest, ClientWithABadCheckByteIsDropped) {
    RawClient c(hall.Port());
    auto f = BuildFrame(p::kEchoRequest, "x", true);
    ::send(c.fd, f.data(), f.size(), MSG_NOSIGNAL);
    // An echo would end this read with the connection still open and fail the test; only a close
    // without a reply passes.
    c.Read(1);
    EXPECT_TRUE(c.closed);
}

}  // namespace
