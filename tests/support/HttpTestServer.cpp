/*
 * Answers canned HTTP responses on loopback, with one thread accepting connections and a further
 * thread for each client. A client thread reads up to the blank line that ends the headers, counts
 * the path, waits while that path is held, then sends its route and closes the connection. Routes,
 * holds and counts share one mutex, so a test may change them while requests are running.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace hall::testing {

HttpTestServer::HttpTestServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 64) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    // The zeroed address asked for port 0, so the kernel chose one; reading it back gives Url its
    // port.
    socklen_t size = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &size);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
    m_stopping = true;
    m_released.notify_all();
    // The accept thread is joined first because it alone appends to m_clients; after that the list
    // no longer changes under the loop.
    m_thread.join();
    for (auto& t : m_clients)
        t.join();
    ::close(m_listen);
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HttpTestServer::Route(const std::string& path, std::string body, int status, std::string location) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_routes[path] = Answer{status, std::move(body), std::move(location), false};
}

void HttpTestServer::Raw(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_routes[path] = Answer{0, std::move(bytes), {}, true};
}

void HttpTestServer::Hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_held[path] = true;
}

void HttpTestServer::Release(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held[path] = false;
    }
    m_released.notify_all();
}

int HttpTestServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_counts.find(path);
    return it == m_counts.end() ? 0 : it->second;
}

void HttpTestServer::Serve() {
    while (!m_stopping) {
        pollfd p{m_listen, POLLIN, 0};
        // The 10 ms timeout lets the loop notice m_stopping when no client connects.
        if (::poll(&p, 1, 10) <= 0) continue;
        int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0) continue;
        m_clients.emplace_back([this, client] { Handle(client); });
    }
}

void HttpTestServer::Handle(int client) {
    int now = ++m_inFlight;
    // Raises the maximum without losing a concurrent raise: with now 3 and seen 2, a thread
    // storing 4 first makes the exchange fail, reload seen as 4 and end the loop.
    for (int seen = m_maxInFlight.load(); now > seen && !m_maxInFlight.compare_exchange_weak(seen, now);) {
    }
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !m_stopping) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    size_t start = request.find(' ');
    size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, giving "/a"; a malformed request gives an
    // empty path.
    std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    Answer answer;
    bool answered = true;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_counts[path];
        m_released.wait(lock, [&] { return m_stopping || !m_held[path]; });
        answered = !m_held[path];
        // Looked up after the wait, so a route set during a hold is the one sent.
        if (auto it = m_routes.find(path); it != m_routes.end()) answer = it->second;
    }
    std::string out = answer.body;
    if (!answer.raw)
        out = "HTTP/1.0 " + std::to_string(answer.status) +
              " X\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n" +
              (answer.location.empty() ? "" : "Location: " + answer.location + "\r\n") + "\r\n" + answer.body;
    // send may take only part of the bytes, and MSG_NOSIGNAL turns a vanished client into an error
    // instead of a SIGPIPE.
    for (size_t sent = 0; answered && sent < out.size();) {
        ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    --m_inFlight;
    ::close(client);
}

}  // namespace hall::testing
