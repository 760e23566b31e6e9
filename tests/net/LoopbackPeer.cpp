/*
 * Plays the server's side of a connection with plain blocking sockets, so tests can check the
 * client's bytes against a second implementation of the frame format. A test constructs the peer,
 * points the client at its port, calls Accept, and then sends and reads on the one accepted
 * connection. Reads go through poll with a deadline, and a whole frame is collected before it is
 * decoded. Failed waits and reads come back as false or nullopt, while setup and send failures
 * throw.
 */
#include "net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "wire/NetDefine.h"

namespace hall::test {

namespace {

// Clamped at zero because poll takes a negative time-out as "wait forever"; a passed deadline thus
// becomes a single check without waiting.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The remaining time is worked out anew on each pass, so interrupting signals can't
        // stretch the wait beyond the deadline.
        int ready = poll(&p, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // Hang-ups and errors also make poll return a positive count; the recv that follows tells
        // them apart from data.
        return ready > 0;
    }
}

}  // namespace

// Layout: two length bytes, one check byte, three command bytes, then the payload. The length
// leaves out its own two bytes, so it is payload plus 4 and must fit in 16 bits. For command
// 0x010102 with "abc" the length is 7, the frame has 9 bytes and the check byte is 298 % 256 = 42.
std::vector<uint8_t> EncodeWireFrame(uint32_t cmd, std::span<const uint8_t> payload) {
    size_t length = payload.size() + 4;
    std::vector<uint8_t> plain(6 + payload.size());
    plain[0] = static_cast<uint8_t>(length >> 8);
    plain[1] = static_cast<uint8_t>(length & 0xFF);
    plain[3] = static_cast<uint8_t>(cmd >> 16);
    plain[4] = static_cast<uint8_t>(cmd >> 8);
    plain[5] = static_cast<uint8_t>(cmd);
    std::copy(payload.begin(), payload.end(), plain.begin() + 6);
    unsigned sum = 0;
    for (size_t i = 3; i < plain.size(); ++i) {
        // The sum is taken over the plain byte, so it must be added before the substitution
        // overwrites it. Length and check byte stay unsubstituted.
        sum += plain[i];
        plain[i] = NetDefine::netskp_encodeMap[plain[i]];
    }
    plain[2] = static_cast<uint8_t>(sum % 256);
    return plain;
}

WireFrame DecodeWireFrame(std::span<const uint8_t> frame) {
    WireFrame decoded;
    std::vector<uint8_t> plain(frame.begin(), frame.end());
    unsigned sum = 0;
    for (size_t i = 3; i < plain.size(); ++i) {
        plain[i] = NetDefine::netskp_decodeMap[plain[i]];
        sum += plain[i];
    }
    // Too short to hold a command: the result keeps its defaults, with checkOk false.
    if (plain.size() < 6) return decoded;
    // A wrong check byte doesn't stop the decoding; command and payload are still filled in, so a
    // test has to look at checkOk itself.
    decoded.checkOk = plain[2] == sum % 256;
    decoded.cmd = (uint32_t{plain[3]} << 16) | (uint32_t{plain[4]} << 8) | plain[5];
    decoded.payload.assign(plain.begin() + 6, plain.end());
    return decoded;
}

std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

LoopbackPeer::LoopbackPeer(int family, int backlog) : m_family(family) {
    m_listener = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) throw std::runtime_error("test peer: socket failed");
    int on = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The zeroed address leaves the port at 0, which lets the kernel pick a free one; getsockname
    // below reads back which.
    sockaddr_storage address{};
    socklen_t size = 0;
    if (family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_loopback;
        size = sizeof(sockaddr_in6);
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof(sockaddr_in);
    }
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(m_listener, backlog) != 0)
        throw std::runtime_error("test peer: bind/listen failed");
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

LoopbackPeer::~LoopbackPeer() {
    CloseConnection();
    CloseListener();
}

// Overwrites m_connection, so call CloseConnection before accepting again.
bool LoopbackPeer::Accept() {
    if (!WaitReadable(m_listener, std::chrono::steady_clock::now() + kPatience)) return false;
    m_connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (m_connection < 0) return false;
    int on = 1;
    // Small frames go out at once and aren't held back to be merged with later ones.
    setsockopt(m_connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

void LoopbackPeer::Send(std::span<const uint8_t> bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed client
        // into an error return where SIGPIPE would kill the test process.
        ssize_t count = send(m_connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) throw std::runtime_error("test peer: send failed");
        sent += static_cast<size_t>(count);
    }
}

void LoopbackPeer::SendFrame(uint32_t cmd, std::span<const uint8_t> payload) {
    Send(EncodeWireFrame(cmd, payload));
}

bool LoopbackPeer::ReadExactly(uint8_t* into, size_t count) {
    // One deadline covers the whole read, however many pieces the bytes arrive in.
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    size_t got = 0;
    while (got < count) {
        if (!WaitReadable(m_connection, deadline)) return false;
        ssize_t n = recv(m_connection, into + got, count - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

std::optional<WireFrame> LoopbackPeer::ReadFrame() {
    uint8_t lengthField[2];
    if (!ReadExactly(lengthField, 2)) return std::nullopt;
    size_t length = (size_t{lengthField[0]} << 8) | lengthField[1];
    std::vector<uint8_t> frame(2 + length);
    frame[0] = lengthField[0];
    frame[1] = lengthField[1];
    // A zero length leaves nothing more to read, and the two-byte frame decodes to the defaults.
    if (length > 0 && !ReadExactly(frame.data() + 2, length)) return std::nullopt;
    return DecodeWireFrame(frame);
}

std::optional<WireFrame> LoopbackPeer::ReadFrameSkipping(uint32_t skipCmd) {
    for (int i = 0; i < 10000; ++i) {
        std::optional<WireFrame> frame = ReadFrame();
        // Only an empty frame of skipCmd is passed over; one that carries a payload is returned.
        // The end of the stream also leaves here, as nullopt.
        if (!frame || frame->cmd != skipCmd || !frame->payload.empty()) return frame;
    }
    return std::nullopt;
}

bool LoopbackPeer::WaitForClientClose() {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    uint8_t scratch[4096];
    for (;;) {
        if (!WaitReadable(m_connection, deadline)) return false;
        ssize_t n = recv(m_connection, scratch, sizeof scratch, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return true;
        // A reset counts as a close too.
        if (n < 0) return errno == ECONNRESET;
    }
}

void LoopbackPeer::CloseConnection() {
    if (m_connection >= 0) close(m_connection);
    // Setting -1 makes a second close, such as the destructor's, do nothing.
    m_connection = -1;
}

void LoopbackPeer::CloseListener() {
    if (m_listener >= 0) close(m_listener);
    m_listener = -1;
}

}  // namespace hall::test
