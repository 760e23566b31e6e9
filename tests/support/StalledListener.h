#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace hall::testing {

// A listener on 127.0.0.1 with a backlog of 0 that already holds one connection it never
// accepts, so later handshakes hang: a connect that can time out without leaving loopback.
class StalledListener {
  public:
    StalledListener() {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listener < 0) throw std::runtime_error("stalled listener: socket failed");
        int on = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_listener, 0) != 0)
            throw std::runtime_error("stalled listener: bind/listen failed");
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_connected = connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~StalledListener() {
        close(m_filler);
        close(m_listener);
    }
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    // False when the filling connection did not get in (the handshakes would not hang).
    bool Ready() const { return m_connected; }
    int Port() const { return m_port; }

  private:
    int m_listener = -1;
    int m_filler = -1;
    int m_port = 0;
    bool m_connected = false;
};

}  // namespace hall::testing
