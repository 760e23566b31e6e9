#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hall::dev {

// A small HTTP/1.1 server on 127.0.0.1 for GET requests, keep-alive included: one thread
// accepts, one thread serves each connection. The handler writes the answer itself through
// the Exchange, so that it can also misbehave (pause, cut a body short, reset).
class HttpServer {
  public:
    struct Exchange {
        int fd = -1;
        std::string path;   // as requested, query included
        std::string range;  // the "Range" header's value, "" when there is none
        bool keepAlive = true;
        bool closeAfter = false;  // set by a handler that broke the connection on purpose

        // `extraHeaders`: whole header lines, each ending in "\r\n".
        bool Send(int status, const std::string& body, const std::string& contentType = "text/plain",
                  const std::string& extraHeaders = {});
        // Writes `bytes` as they are, HTTP or not, then closes.
        void SendRaw(const std::string& bytes);
        // Sends the header for `declaredLength` bytes, then only `body` (shorter), then closes.
        void SendTruncated(const std::string& body, size_t declaredLength, int status = 200,
                           const std::string& extraHeaders = {});
        // Sends the header and part of the body, then resets the connection.
        void SendThenReset(const std::string& body, size_t sentBytes);
    };
    using Handler = std::function<void(Exchange&)>;

    HttpServer(int port, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool Start(std::string& error);
    void Stop();
    int Port() const { return m_port; }

  private:
    void AcceptLoop();
    void Serve(int fd);

    int m_requestedPort;
    Handler m_handler;
    int m_port = 0;
    int m_listen = -1;
    int m_stopPipe[2] = {-1, -1};
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::mutex m_threadsLock;  // guards m_threads and m_clients
    std::vector<std::thread> m_threads;
    std::vector<int> m_clients;
};

}  // namespace hall::dev
