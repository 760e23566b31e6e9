#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.h"

namespace hall::engine {

// Limits every request carries: libcurl sets none by default, and a peer that never answers
// or sends without end must not hold a load for ever.
struct WebRequestLimits {
    long connectTimeoutMs = 10'000;
    long timeoutMs = 60'000;             // the whole transfer
    long lowSpeedBytesPerSecond = 1;     // slower than this ...
    long lowSpeedSeconds = 30;           // ... for this long ends the transfer
    int64_t maxBodyBytes = 256LL << 20;  // a larger body is an error
    long maxRedirects = 8;
    // file:// URLs are read too (never as a redirect target); off for URLs that a peer named.
    bool allowFileUrls = true;
};

// One asynchronous GET of an http://, https:// or file:// URL. Requests advance with the
// frame loop (libcurl's multi interface, driven from a frame hook before tasks resume); no
// thread is started. Main thread only.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
  public:
    static std::shared_ptr<WebRequest> Get(std::string url, WebRequestLimits limits = {});
    // The body from byte `from` on (`Range: bytes=FROM-`), to complete a partial copy: the
    // answer is 206 with the rest, 200 with the whole body (a server without ranges) or 416.
    static std::shared_ptr<WebRequest> GetFrom(std::string url, uint64_t from, WebRequestLimits limits = {});
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return m_url; }
    bool isDone() const { return m_done; }
    // Done without error (an HTTP status of 400 or more is an error).
    bool succeeded() const { return m_done && m_error.empty(); }
    // Empty while running and after success.
    const std::string& error() const { return m_error; }
    // The HTTP status (0 for file:// and for requests that got no answer).
    long responseCode() const { return m_responseCode; }
    // 0..1; 0 while the size is unknown, 1 once done.
    float downloadProgress() const;
    uint64_t downloadedBytes() const { return m_data.size(); }
    const std::vector<uint8_t>& data() const { return m_data; }
    std::string text() const { return std::string(m_data.begin(), m_data.end()); }
    // Moves the body out (the request keeps an empty one).
    std::vector<uint8_t> TakeData() { return std::move(m_data); }

    // Ends the transfer now with the error "Request aborted"; no effect once done.
    void Abort();

    // For frame-stepped tasks: `co_await request->Wait();` resumes once the request is done.
    WaitUntil Wait() const;

  private:
    friend class WebRequestService;
    WebRequest(std::string url, WebRequestLimits limits);
    void Finish(std::string error);
    // Appends a piece of the body; 0 (ending the transfer) once the body passes its limit.
    size_t OnBodyBytes(const char* data, size_t size);

    std::string m_url;
    WebRequestLimits m_limits;
    std::vector<uint8_t> m_data;
    std::string m_error;
    std::string m_bodyLimitError;
    long m_responseCode = 0;
    int64_t m_expectedBytes = -1;
    uint64_t m_rangeFrom = 0;  // 0: the whole body
    bool m_done = false;
    void* m_easy = nullptr;      // the libcurl handle while the transfer runs
    char m_curlError[256] = {};  // CurlTransfer::kErrorBufferSize
};

}  // namespace hall::engine
