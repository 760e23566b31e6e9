#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hall::testing {

// A tiny HTTP/1.0 server on 127.0.0.1 and an ephemeral port, for tests of fetches over http.
// Answers each GET from its routes (or 404); a held path gets no answer until Release (or the
// server stops), which stands for a peer that never answers.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();

    int port() const { return m_port; }
    std::string Url(const std::string& path) const;
    void Route(const std::string& path, std::string body, int status = 200, std::string location = {});
    void Hold(const std::string& path);
    void Release(const std::string& path);
    int RequestCount(const std::string& path) const;

  private:
    struct Answer {
        int status;
        std::string body;
        std::string location;
    };
    void Serve();
    void Handle(int client);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_routesLock;  // guards m_routes, m_held and m_counts
    std::condition_variable m_released;
    std::map<std::string, Answer> m_routes;
    std::map<std::string, bool> m_held;
    std::map<std::string, int> m_counts;
    std::vector<std::thread> m_clients;
    std::thread m_thread;
};

}  // namespace hall::testing
