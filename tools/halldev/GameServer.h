#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "halldev/FaultMode.h"
#include "halldev/FrameIO.h"

namespace hall::dev {

// A hall or room server of the sample protocol on loopback (IPv4 and, when it can, IPv6 on
// the same port). One thread accepts, one thread serves each connection. Its misbehaviour is
// chosen per connection (a fault request) or for all of them (Options::fault).
class GameServer {
  public:
    enum class Role { Hall, Room };
    struct Room {
        int id;
        std::string name;
    };
    struct Options {
        Role role = Role::Hall;
        int port = 0;  // 0: pick a free one
        bool ipv6 = true;
        FaultMode fault;
        // Where the room list sends players (hall role).
        std::string roomHost = "127.0.0.1";
        int roomPort = 0;
        std::vector<Room> rooms = {{1, "Beginners"}, {2, "Masters"}};
        unsigned seed = 42;  // the room game's secret numbers
    };

    explicit GameServer(Options options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    bool Start(std::string& error);
    void Stop();
    int Port() const { return m_port; }
    bool ListensOnIpv6() const { return m_listen6 >= 0; }
    void SetRoomPort(int port) { m_options.roomPort = port; }

    // Counters for tests and the log.
    int Connections() const { return m_connections.load(); }
    int FramesReceived() const { return m_framesReceived.load(); }
    // Called (on the connection's thread) for each decoded frame, before it is answered.
    void OnFrame(std::function<void(const Frame&)> observer);

  private:
    struct Connection;
    void AcceptLoop();
    void Serve(int fd);
    void Handle(Connection& c, const Frame& frame);
    void HandleHall(Connection& c, const Frame& frame);
    void HandleRoom(Connection& c, const Frame& frame);
    bool Send(Connection& c, uint32_t command, const std::string& text);
    bool WriteAll(Connection& c, const uint8_t* data, size_t size);

    Options m_options;
    int m_port = 0;
    int m_listen4 = -1;
    int m_listen6 = -1;
    int m_stopPipe[2] = {-1, -1};
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::mutex m_threadsLock;  // guards m_threads
    std::vector<std::thread> m_threads;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_framesReceived{0};
    std::mutex m_observerLock;  // guards m_observer
    std::function<void(const Frame&)> m_observer;
};

}  // namespace hall::dev
