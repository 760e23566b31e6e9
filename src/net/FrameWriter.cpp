/*
 * Sends a frame over a socket under one deadline, with writers taking turns through a flag and a
 * condition variable. Write takes the turn, calls send until all bytes are out, waits for
 * writability when the socket accepts no more, and gives the turn back after the loop.
 */
#include "net/FrameWriter.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace hall {

FrameWriter::Outcome FrameWriter::Write(TcpSocket& socket, std::span<const uint8_t> frame, int wakeFd,
                                        std::chrono::steady_clock::time_point deadline, std::string& error) {
    // On a timeout here the turn was never taken, so GiveTurn must not run. Past this point the
    // loop breaks rather than returns, so that GiveTurn is reached.
    if (!TakeTurn(deadline)) return Outcome::TimedOut;
    Outcome outcome = Outcome::Sent;
    size_t sent = 0;
    while (outcome == Outcome::Sent && sent < frame.size()) {
        int flags = 0;
#ifdef MSG_NOSIGNAL
        // Sending to a peer that has gone then yields EPIPE instead of raising SIGPIPE.
        flags = MSG_NOSIGNAL;
#endif
        ssize_t count = send(socket.Fd(), frame.data() + sent, frame.size() - sent, flags);
        if (count > 0) {
            sent += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            outcome = Outcome::Failed;
            error = ErrorText(errno);
            break;
        }
        int waitError = 0;
        switch (WaitForSocket(socket.Fd(), POLLOUT, wakeFd, deadline, waitError)) {
            case WaitResult::Ready:
                // Leaves only the switch: outcome is still Sent, so the loop goes on with the
                // unsent rest.
                break;
            case WaitResult::TimedOut:
                outcome = Outcome::TimedOut;
                break;
            case WaitResult::Woken:
                outcome = Outcome::Failed;
                error = "the socket was closed";
                break;
            case WaitResult::Failed:
                outcome = Outcome::Failed;
                error = ErrorText(waitError);
                break;
        }
    }
    GiveTurn();
    return outcome;
}

bool FrameWriter::TakeTurn(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(m_turnLock);
    if (!m_turnFree.wait_until(lock, deadline, [this] { return !m_writing; })) return false;
    m_writing = true;
    return true;
}

void FrameWriter::GiveTurn() {
    {
        std::lock_guard<std::mutex> lock(m_turnLock);
        m_writing = false;
    }
    // Notified after unlocking, so the woken writer does not run straight into a held mutex.
    m_turnFree.notify_one();
}

}  // namespace hall
