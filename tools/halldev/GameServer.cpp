#include "halldev/GameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <random>

#include "halldev/SampleProtocol.h"
#include "wire/ByteBuffer.h"
#include "wire/FrameCutter.h"

namespace hall::dev {

namespace p = protocol;

constexpr int kDiceRounds = 3;

struct GameServer::Connection {
    int fd = -1;
    FaultMode fault;
    int framesSent = 0;
    bool closing = false;
    bool writeShut = false;
    std::mt19937 rng;
    int secret = 0;
    int tries = 0;
    bool joined = false;
    int round = 0;  // dice rounds played since the join
    int playerTotal = 0;
    int serverTotal = 0;
};

namespace {

int Listen(int family, int port, std::string& error) {
    int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    int rc;
    if (family == AF_INET) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } else {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(static_cast<uint16_t>(port));
        a.sin6_addr = in6addr_loopback;
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    if (rc != 0 || ::listen(fd, 64) != 0) {
        error = std::string("bind/listen on port ") + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

int BoundPort(int fd) {
    sockaddr_storage s{};
    socklen_t len = sizeof s;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&s), &len);
    if (s.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&s)->sin_port);
    return ntohs(reinterpret_cast<sockaddr_in6*>(&s)->sin6_port);
}

}  // namespace

GameServer::GameServer(Options options) : m_options(std::move(options)) {}

GameServer::~GameServer() {
    Stop();
}

void GameServer::OnFrame(std::function<void(const Frame&)> observer) {
    std::lock_guard<std::mutex> lock(m_observerLock);
    m_observer = std::move(observer);
}

bool GameServer::Start(std::string& error) {
    if (::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    m_listen4 = Listen(AF_INET, m_options.port, error);
    if (m_listen4 < 0) return false;
    m_port = BoundPort(m_listen4);
    if (m_options.ipv6) {
        std::string ignored;
        m_listen6 = Listen(AF_INET6, m_port, ignored);  // no IPv6 loopback here: IPv4 only
    }
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

void GameServer::Stop() {
    if (m_stopping.exchange(true)) return;
    if (m_stopPipe[1] >= 0) {
        char b = 1;
        [[maybe_unused]] auto n = ::write(m_stopPipe[1], &b, 1);
    }
    if (m_acceptThread.joinable()) m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_threadsLock);
        threads.swap(m_threads);
    }
    for (auto& t : threads)
        t.join();
    for (int* fd : {&m_listen4, &m_listen6, &m_stopPipe[0], &m_stopPipe[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void GameServer::AcceptLoop() {
    for (;;) {
        pollfd fds[3] = {{m_stopPipe[0], POLLIN, 0}, {m_listen4, POLLIN, 0}, {m_listen6, POLLIN, 0}};
        int n = ::poll(fds, m_listen6 >= 0 ? 3 : 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (fds[0].revents & POLLIN)) return;
        for (int i = 1; i < 3; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & POLLIN)) continue;
            int fd = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            ++m_connections;
            std::lock_guard<std::mutex> lock(m_threadsLock);
            m_threads.emplace_back([this, fd] { Serve(fd); });
        }
    }
}

void GameServer::Serve(int fd) {
    Connection c;
    c.fd = fd;
    c.fault = m_options.fault;
    c.rng.seed(m_options.seed + static_cast<unsigned>(m_connections.load()));
    if (c.fault.kind == FaultMode::Kind::HalfOpen) {
        ::shutdown(fd, SHUT_WR);
        c.writeShut = true;
    }
    ByteBuffer stream;
    while (!c.closing) {
        pollfd fds[2] = {{m_stopPipe[0], POLLIN, 0}, {fd, POLLIN, 0}};
        int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (fds[0].revents & POLLIN)) break;
        if (stream.Remaining() == 0) break;  // a frame larger than the buffer: drop the peer
        ssize_t got = ::recv(fd, stream.Data() + stream.Length(), static_cast<size_t>(stream.Remaining()), 0);
        if (got <= 0) break;
        stream.PushByteArray({stream.Data() + stream.Length(), static_cast<size_t>(got)});
        if (stream.Length() < 3) continue;
        std::vector<std::vector<uint8_t>> frames;
        auto result = FrameCutter::Cut(
            stream, [&](std::span<const uint8_t> f) { frames.emplace_back(f.begin(), f.end()); });
        for (auto& encoded : frames) {
            auto frame = DecodeFrame(encoded);
            if (!frame) {
                std::cerr << "halldev: bad check byte from a client; closing it\n";
                c.closing = true;
                break;
            }
            ++m_framesReceived;
            {
                std::lock_guard<std::mutex> lock(m_observerLock);
                if (m_observer) m_observer(*frame);
            }
            Handle(c, *frame);
            if (c.closing) break;
        }
        if (result == FrameCutter::Result::FrameTooLong) break;
    }
    ::close(fd);
}

bool GameServer::WriteAll(Connection& c, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::send(c.fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            c.closing = true;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool GameServer::Send(Connection& c, uint32_t command, const std::string& text) {
    using K = FaultMode::Kind;
    if (c.writeShut || c.fault.kind == K::Silent) return true;
    std::vector<uint8_t> bytes;
    switch (c.fault.kind) {
        case K::Garbage: {
            bytes.resize(64);
            for (auto& b : bytes)
                b = static_cast<uint8_t>(c.rng());
            break;
        }
        case K::Burst: {
            std::string filler(64, 'b');
            for (int i = 0; i < c.fault.count; ++i) {
                auto f = BuildFrame(command == p::kHallKeepAlive || command == p::kRoomKeepAlive ? command
                                    : m_options.role == Role::Hall ? p::kEchoReply
                                                                   : p::kRoomEchoReply,
                                    filler);
                bytes.insert(bytes.end(), f.begin(), f.end());
            }
            auto f = BuildFrame(command, text);
            bytes.insert(bytes.end(), f.begin(), f.end());
            break;
        }
        default:
            bytes = BuildFrame(command, text, c.fault.kind == K::BadCheck);
    }
    bool ok;
    if (c.fault.kind == K::Split) {
        ok = true;
        for (uint8_t b : bytes) {
            if (!WriteAll(c, &b, 1)) {
                ok = false;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } else {
        ok = WriteAll(c, bytes.data(), bytes.size());
    }
    ++c.framesSent;
    if (c.fault.kind == K::CloseAfter && c.framesSent >= c.fault.count) c.closing = true;
    return ok;
}

void GameServer::Handle(Connection& c, const Frame& frame) {
    uint32_t faultRequest = m_options.role == Role::Hall ? p::kFaultRequest : p::kRoomFaultRequest;
    if (frame.command == faultRequest) {
        auto mode = FaultMode::Parse(frame.Text());
        uint32_t reply = m_options.role == Role::Hall ? p::kFaultReply : p::kRoomFaultReply;
        if (!mode) {
            Send(c, reply, "fail|unknown mode " + frame.Text());
            return;
        }
        Send(c, reply, "ok|" + mode->Name());
        c.fault = *mode;
        c.framesSent = 0;
        if (mode->kind == FaultMode::Kind::HalfOpen) {
            ::shutdown(c.fd, SHUT_WR);
            c.writeShut = true;
        }
        return;
    }
    if (m_options.role == Role::Hall)
        HandleHall(c, frame);
    else
        HandleRoom(c, frame);
}

void GameServer::HandleHall(Connection& c, const Frame& frame) {
    switch (frame.command) {
        case p::kHallKeepAlive:
            Send(c, p::kHallKeepAlive, "");
            break;
        case p::kLoginRequest: {
            std::string text = frame.Text();
            std::string user = text.substr(0, text.find('|'));  // the password is never echoed or logged
            if (user.empty()) {
                Send(c, p::kLoginReply, "fail|empty user name");
            } else {
                Send(c, p::kLoginReply,
                     "ok|" + std::to_string(10000 + static_cast<int>(user.size())) + "|" + user);
            }
            break;
        }
        case p::kRoomListRequest: {
            std::string list;
            for (auto& r : m_options.rooms)
                list += std::to_string(r.id) + "|" + r.name + "|" + m_options.roomHost + "|" +
                        std::to_string(m_options.roomPort) + "\n";
            Send(c, p::kRoomListReply, list);
            break;
        }
        case p::kEchoRequest:
            Send(c, p::kEchoReply, frame.Text());
            break;
        default:
            break;  // unknown commands are ignored, as a real server would
    }
}

void GameServer::HandleRoom(Connection& c, const Frame& frame) {
    switch (frame.command) {
        case p::kRoomKeepAlive:
            Send(c, p::kRoomKeepAlive, "");
            break;
        case p::kJoinRoomRequest: {
            c.joined = true;
            c.secret = 1 + static_cast<int>(c.rng() % 100);
            c.tries = 0;
            c.round = c.playerTotal = c.serverTotal = 0;
            std::string room = frame.Text().substr(0, frame.Text().find('|'));
            Send(c, p::kJoinRoomReply, "ok|" + room + "|1|100");
            break;
        }
        case p::kGuessRequest: {
            if (!c.joined) {
                Send(c, p::kGuessReply, "fail|not in a room");
                break;
            }
            int guess = std::atoi(frame.Text().c_str());
            ++c.tries;
            if (guess < c.secret)
                Send(c, p::kGuessReply, "low");
            else if (guess > c.secret)
                Send(c, p::kGuessReply, "high");
            else
                Send(c, p::kGuessReply, "win|" + std::to_string(c.tries));
            break;
        }
        case p::kRollRequest: {
            if (!c.joined || c.round >= kDiceRounds) {
                Send(c, p::kRollReply, c.joined ? "fail|the game is over" : "fail|not in a room");
                break;
            }
            int player = 1 + static_cast<int>(c.rng() % 6);
            int server = 1 + static_cast<int>(c.rng() % 6);
            ++c.round;
            c.playerTotal += player;
            c.serverTotal += server;
            Send(c, p::kRollReply,
                 "roll|" + std::to_string(c.round) + "|" + std::to_string(kDiceRounds) + "|" +
                     std::to_string(player) + "|" + std::to_string(server));
            if (c.round == kDiceRounds) {
                const char* outcome = c.playerTotal > c.serverTotal   ? "win"
                                      : c.playerTotal < c.serverTotal ? "lose"
                                                                      : "draw";
                Send(c, p::kRollReply,
                     std::string("over|") + outcome + "|" + std::to_string(c.playerTotal) + "|" +
                         std::to_string(c.serverTotal));
            }
            break;
        }
        case p::kLeaveRoomRequest:
            Send(c, p::kLeaveRoomReply, "bye");
            c.closing = true;
            break;
        case p::kRoomEchoRequest:
            Send(c, p::kRoomEchoReply, frame.Text());
            break;
        default:
            break;
    }
}

}  // namespace hall::dev
