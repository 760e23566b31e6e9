#include "halldev/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hall::dev {

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 206:
            return "Partial Content";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

std::string Header(int status, size_t length, const std::string& type, bool keepAlive,
                   const std::string& extraHeaders = {}) {
    return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: " + (keepAlive ? "keep-alive" : "close") + "\r\n" + extraHeaders + "\r\n";
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool HttpServer::Exchange::Send(int status, const std::string& body, const std::string& contentType,
                                const std::string& extraHeaders) {
    std::string out = Header(status, body.size(), contentType, keepAlive, extraHeaders) + body;
    return WriteAll(fd, out.data(), out.size());
}

void HttpServer::Exchange::SendRaw(const std::string& bytes) {
    WriteAll(fd, bytes.data(), bytes.size());
    closeAfter = true;
}

void HttpServer::Exchange::SendTruncated(const std::string& body, size_t declaredLength, int status,
                                         const std::string& extraHeaders) {
    std::string out = Header(status, declaredLength, "application/octet-stream", false, extraHeaders) + body;
    WriteAll(fd, out.data(), out.size());
    closeAfter = true;
}

void HttpServer::Exchange::SendThenReset(const std::string& body, size_t sentBytes) {
    std::string out = Header(200, body.size(), "application/octet-stream", false) +
                      body.substr(0, std::min(sentBytes, body.size()));
    WriteAll(fd, out.data(), out.size());
    linger hard{1, 0};  // close with a reset instead of an orderly end
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    closeAfter = true;
}

HttpServer::HttpServer(int port, Handler handler) : m_requestedPort(port), m_handler(std::move(handler)) {}

HttpServer::~HttpServer() {
    Stop();
}

bool HttpServer::Start(std::string& error) {
    if (::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(m_requestedPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listen, 128) != 0) {
        error = "bind/listen on 127.0.0.1:" + std::to_string(m_requestedPort) + ": " + std::strerror(errno);
        return false;
    }
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

void HttpServer::Stop() {
    if (m_stopping.exchange(true)) return;
    if (m_stopPipe[1] >= 0) {
        char b = 1;
        [[maybe_unused]] auto n = ::write(m_stopPipe[1], &b, 1);
    }
    if (m_acceptThread.joinable()) m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_threadsLock);
        for (int fd : m_clients)
            ::shutdown(fd, SHUT_RDWR);
        threads.swap(m_threads);
    }
    for (auto& t : threads)
        t.join();
    for (int* fd : {&m_listen, &m_stopPipe[0], &m_stopPipe[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void HttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{m_stopPipe[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (fds[0].revents & POLLIN)) return;
        if (!(fds[1].revents & POLLIN)) continue;
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::lock_guard<std::mutex> lock(m_threadsLock);
        m_clients.push_back(fd);
        m_threads.emplace_back([this, fd] { Serve(fd); });
    }
}

void HttpServer::Serve(int fd) {
    std::string buffer;
    char chunk[4096];
    bool open = true;
    while (open && !m_stopping) {
        size_t end;
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (buffer.size() > 64 * 1024) {
                open = false;
                break;
            }
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                open = false;
                break;
            }
            buffer.append(chunk, static_cast<size_t>(n));
        }
        if (!open) break;
        std::string head = buffer.substr(0, end);
        buffer.erase(0, end + 4);
        Exchange exchange;
        exchange.fd = fd;
        size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos || head.compare(0, sp1, "GET") != 0) {
            exchange.keepAlive = false;
            exchange.Send(405, "only GET\n");
            break;
        }
        exchange.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        std::string lowered = Lower(head);
        if (size_t at = lowered.find("\r\nrange:"); at != std::string::npos) {
            size_t from = at + 8, to = head.find("\r\n", from);
            exchange.range = head.substr(from, to == std::string::npos ? std::string::npos : to - from);
            while (!exchange.range.empty() && exchange.range.front() == ' ')
                exchange.range.erase(0, 1);
        }
        exchange.keepAlive = lowered.find("connection: close") == std::string::npos &&
                             head.compare(sp2 + 1, 8, "HTTP/1.0") != 0;
        m_handler(exchange);
        if (exchange.closeAfter || !exchange.keepAlive) open = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_threadsLock);
        m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), fd), m_clients.end());
    }
    ::close(fd);
}

}  // namespace hall::dev
