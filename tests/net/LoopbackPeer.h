#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hall::test {

using namespace std::chrono_literals;

// Generous: only a broken client ever waits this long.
constexpr std::chrono::milliseconds kPatience = 10s;

// A frame as the game server sees it.
struct WireFrame {
    uint32_t cmd = 0;
    std::vector<uint8_t> payload;
    bool checkOk = false;
};

// The frame format written out plainly, independent of the shell's codec; only the shared
// substitution table is common.
std::vector<uint8_t> EncodeWireFrame(uint32_t cmd, std::span<const uint8_t> payload);
// Decodes one whole frame (length field included).
WireFrame DecodeWireFrame(std::span<const uint8_t> frame);
std::vector<uint8_t> Bytes(std::string_view text);

// A one-connection game server on loopback (127.0.0.1 or ::1, ephemeral port) for the socket
// tests. Every wait is bounded by kPatience.
class LoopbackPeer {
  public:
    explicit LoopbackPeer(int family = AF_INET, int backlog = 8);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int Port() const { return m_port; }
    std::string Host() const { return m_family == AF_INET6 ? "::1" : "127.0.0.1"; }

    bool Accept();
    void Send(std::span<const uint8_t> bytes);
    void SendFrame(uint32_t cmd, std::span<const uint8_t> payload);
    // The next whole frame; none when the client closed or kPatience passed.
    std::optional<WireFrame> ReadFrame();
    // The next frame whose command is not `skipCmd` (keep-alives, say).
    std::optional<WireFrame> ReadFrameSkipping(uint32_t skipCmd);
    // True once the client has closed its side (all bytes before are discarded).
    bool WaitForClientClose();
    // Closes the accepted connection; the listener stays.
    void CloseConnection();
    void CloseListener();
    int ConnectionFd() const { return m_connection; }
    int ListenerFd() const { return m_listener; }

  private:
    bool ReadExactly(uint8_t* into, size_t count);

    int m_family;
    int m_listener = -1;
    int m_connection = -1;
    int m_port = 0;
};

}  // namespace hall::test
