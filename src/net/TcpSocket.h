#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace hall {

// One non-blocking TCP socket descriptor. Shared by the threads that use it, so the
// descriptor is closed only once nobody waits on it any more and can never be reused under a
// waiting thread.
class TcpSocket {
  public:
    // A stream socket of the given family (AF_INET, AF_INET6): non-blocking, close-on-exec,
    // no Nagle delay, no SIGPIPE. Null with `error` set when the system refuses.
    static std::shared_ptr<TcpSocket> Open(int family, std::string& error);

    explicit TcpSocket(int fd) : m_fd(fd) {}
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;
    // Closes the descriptor; a failing close is logged.
    ~TcpSocket();

    int Fd() const { return m_fd; }
    // Ends both directions and wakes every thread waiting on the socket; errors are ignored
    // (the socket may never have been connected).
    void ShutdownBoth();

  private:
    int m_fd;
};

// A one-way latch that wakes every thread waiting with WaitForSocket once it is signalled.
class WakePipe {
  public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    bool Valid() const { return m_readFd >= 0; }
    int ReadFd() const { return m_readFd; }
    // Stays signalled for good.
    void Signal();

  private:
    int m_readFd = -1;
    int m_writeFd = -1;
};

enum class WaitResult { Ready, Woken, TimedOut, Failed };

using SocketDeadline = std::optional<std::chrono::steady_clock::time_point>;

// Waits until `fd` has one of `events` (POLLIN, POLLOUT), the wake latch is signalled, or the
// deadline passes (none: no limit). Ready also covers errors and hang-ups on fd, which the
// next read, write or SO_ERROR then reports. On Failed `error` holds errno.
WaitResult WaitForSocket(int fd, short events, int wakeFd, SocketDeadline deadline, int& error);

// strerror for a saved errno, thread-safe.
std::string ErrorText(int error);

}  // namespace hall
