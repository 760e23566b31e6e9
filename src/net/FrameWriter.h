#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "net/TcpSocket.h"

namespace hall {

// Writes whole frames to one socket from any number of threads: one writer at a time, so the
// bytes of two frames never interleave, and waiting for the turn counts against the write's
// own deadline.
class FrameWriter {
  public:
    enum class Outcome { Sent, TimedOut, Failed };

    // Blocks until the frame is written, the deadline passes, the wake latch is signalled
    // (Failed) or the socket fails; `error` tells why on Failed.
    Outcome Write(TcpSocket& socket, std::span<const uint8_t> frame, int wakeFd,
                  std::chrono::steady_clock::time_point deadline, std::string& error);

  private:
    bool TakeTurn(std::chrono::steady_clock::time_point deadline);
    void GiveTurn();

    // A flag under a plain mutex rather than a timed mutex, whose timed lock the thread
    // sanitizer cannot follow.
    std::mutex m_turnLock;  // guards m_writing
    std::condition_variable m_turnFree;
    bool m_writing = false;
};

}  // namespace hall
