#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "halldev/HttpServer.h"

namespace hall::dev {

// The loopback HTTP server of the tests and benchmarks that fetch over http, on 127.0.0.1 and an
// ephemeral port. Each path answers with its route (404 otherwise), or with raw bytes that are
// not HTTP at all; a held path answers only once released (or never, when the server stops
// first). Every answer closes its connection.
class HttpRouteServer {
  public:
    // Throws std::runtime_error when it cannot listen.
    HttpRouteServer();
    ~HttpRouteServer();
    HttpRouteServer(const HttpRouteServer&) = delete;
    HttpRouteServer& operator=(const HttpRouteServer&) = delete;

    int port() const { return m_server.Port(); }
    std::string Url(const std::string& path) const;
    void Route(const std::string& path, std::string body, int status = 200, std::string location = {});
    void Raw(const std::string& path, std::string bytes);
    void Hold(const std::string& path);
    void Release(const std::string& path);
    // Requests that arrived for the path (counted on arrival, before any hold).
    int RequestCount(const std::string& path) const;
    // Requests being answered or held right now, and the most there ever were at once.
    int InFlight() const { return m_inFlight.load(); }
    int MaxInFlight() const { return m_maxInFlight.load(); }

  private:
    struct Answer {
        int status = 404;
        std::string body = "not found";
        std::string location;
        bool raw = false;
    };
    void Handle(HttpServer::Exchange& exchange);

    std::atomic<int> m_inFlight{0};
    std::atomic<int> m_maxInFlight{0};
    mutable std::mutex m_lock;  // guards m_routes, m_held, m_counts and m_stopping
    std::condition_variable m_released;
    std::map<std::string, Answer> m_routes;
    std::map<std::string, bool> m_held;
    std::map<std::string, int> m_counts;
    bool m_stopping = false;
    // Last: its connection threads use the members above until it stops.
    HttpServer m_server;
};

}  // namespace hall::dev
