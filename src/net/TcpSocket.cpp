#include "net/TcpSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/GameDebug.h"

namespace hall {

namespace {

bool SetFlags(int fd, bool nonBlocking) {
    int fdFlags = fcntl(fd, F_GETFD);
    if (fdFlags < 0 || fcntl(fd, F_SETFD, fdFlags | FD_CLOEXEC) < 0) return false;
    if (!nonBlocking) return true;
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

std::string ErrorText(int error) {
    char text[256] = {};
#if (_POSIX_C_SOURCE >= 200112L) && !defined(_GNU_SOURCE)
    if (strerror_r(error, text, sizeof text) != 0) return "error " + std::to_string(error);
    return text;
#else
    return strerror_r(error, text, sizeof text);
#endif
}

std::shared_ptr<TcpSocket> TcpSocket::Open(int family, std::string& error) {
    int fd = socket(family, SOCK_STREAM, IPPROTO_TCP);
    if (fd < 0) {
        error = ErrorText(errno);
        return nullptr;
    }
    auto socket = std::make_shared<TcpSocket>(fd);
    int on = 1;
    if (!SetFlags(fd, true) || setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
        error = ErrorText(errno);
        return nullptr;
    }
#ifdef SO_NOSIGPIPE
    if (setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on) != 0) {
        error = ErrorText(errno);
        return nullptr;
    }
#endif
    return socket;
}

TcpSocket::~TcpSocket() {
    if (m_fd >= 0 && close(m_fd) != 0)
        GameDebug::LogError("socket close error: " + ErrorText(errno), "Normal");
}

void TcpSocket::ShutdownBoth() {
    shutdown(m_fd, SHUT_RDWR);
}

WakePipe::WakePipe() {
    int fds[2];
    if (pipe(fds) != 0) return;
    if (!SetFlags(fds[0], true) || !SetFlags(fds[1], true)) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    m_readFd = fds[0];
    m_writeFd = fds[1];
}

WakePipe::~WakePipe() {
    if (m_readFd >= 0) close(m_readFd);
    if (m_writeFd >= 0) close(m_writeFd);
}

void WakePipe::Signal() {
    if (m_writeFd < 0) return;
    // The byte is never read: the pipe stays readable, so every later wait returns at once.
    char byte = 1;
    ssize_t written;
    do {
        written = write(m_writeFd, &byte, 1);
    } while (written < 0 && errno == EINTR);
}

WaitResult WaitForSocket(int fd, short events, int wakeFd, SocketDeadline deadline, int& error) {
    pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    nfds_t count = wakeFd >= 0 ? 2 : 1;
    for (;;) {
        int timeoutMs = -1;
        if (deadline) {
            auto left = *deadline - std::chrono::steady_clock::now();
            // Rounded up, so the wait never ends before the deadline.
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            timeoutMs = ms > 0 ? static_cast<int>(ms) : 0;
        }
        int ready = poll(fds, count, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return WaitResult::Failed;
        }
        if (ready == 0) {
            if (deadline && std::chrono::steady_clock::now() < *deadline) continue;
            return WaitResult::TimedOut;
        }
        if (count == 2 && fds[1].revents != 0) return WaitResult::Woken;
        if (fds[0].revents & POLLNVAL) {
            error = EBADF;
            return WaitResult::Failed;
        }
        return WaitResult::Ready;
    }
}

}  // namespace hall
