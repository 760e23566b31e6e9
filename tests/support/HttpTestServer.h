#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hall::testing {

// The HTTP/1.0 server of the tests that fetch over http, on 127.0.0.1 and an ephemeral port. Each path
// answers with its route (404 otherwise), or with raw bytes that are not HTTP at all; a held path answers
// only once released (or never, when the server stops first).
class HttpTestServer {
  public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return m_port; }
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
    void Serve();
    void Handle(int client);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_inFlight{0};
    std::atomic<int> m_maxInFlight{0};
    mutable std::mutex m_lock;  // guards m_routes, m_held and m_counts
    std::condition_variable m_released;
    std::map<std::string, Answer> m_routes;
    std::map<std::string, bool> m_held;
    std::map<std::string, int> m_counts;
    std::vector<std::thread> m_clients;  // touched by the accept thread only, joined at the end
    std::thread m_thread;
};

}  // namespace hall::testing
