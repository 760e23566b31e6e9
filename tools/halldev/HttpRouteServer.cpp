#include "halldev/HttpRouteServer.h"

#include <stdexcept>

namespace hall::dev {

HttpRouteServer::HttpRouteServer()
    : m_server(0, [this](HttpServer::Exchange& exchange) { Handle(exchange); }) {
    std::string error;
    if (!m_server.Start(error)) throw std::runtime_error("cannot listen on 127.0.0.1: " + error);
}

HttpRouteServer::~HttpRouteServer() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    // Held answers give up before the server joins their threads.
    m_released.notify_all();
    m_server.Stop();
}

std::string HttpRouteServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

void HttpRouteServer::Route(const std::string& path, std::string body, int status, std::string location) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_routes[path] = Answer{status, std::move(body), std::move(location), false};
}

void HttpRouteServer::Raw(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_routes[path] = Answer{0, std::move(bytes), {}, true};
}

void HttpRouteServer::Hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_held[path] = true;
}

void HttpRouteServer::Release(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held[path] = false;
    }
    m_released.notify_all();
}

int HttpRouteServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_counts.find(path);
    return it == m_counts.end() ? 0 : it->second;
}

void HttpRouteServer::Handle(HttpServer::Exchange& exchange) {
    int now = ++m_inFlight;
    for (int seen = m_maxInFlight.load(); now > seen && !m_maxInFlight.compare_exchange_weak(seen, now);) {
    }
    Answer answer;
    bool answered = true;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_counts[exchange.path];
        m_released.wait(lock, [&] { return m_stopping || !m_held[exchange.path]; });
        answered = !m_held[exchange.path];
        if (auto it = m_routes.find(exchange.path); it != m_routes.end()) answer = it->second;
    }
    exchange.keepAlive = false;
    if (!answered)
        exchange.closeAfter = true;
    else if (answer.raw)
        exchange.SendRaw(answer.body);
    else
        exchange.Send(answer.status, answer.body, "text/plain",
                      answer.location.empty() ? std::string() : "Location: " + answer.location + "\r\n");
    --m_inFlight;
}

}  // namespace hall::dev
