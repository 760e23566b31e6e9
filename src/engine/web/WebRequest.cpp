/*
 * Holds the state and body of one asynchronous GET. GetFrom prepares the URL and gives the request
 * to the current WebRequestService, which feeds OnBodyBytes while the transfer runs and calls
 * Finish at its end. A request that cannot start is finished at once with an error, so the caller
 * gets an object either way.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include "engine/web/CurlTransfer.h"
#include "engine/web/WebRequestService.h"

namespace hall::engine {

WebRequest::WebRequest(std::string url, WebRequestLimits limits) : m_url(std::move(url)), m_limits(limits) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestLimits limits) {
    return GetFrom(std::move(url), 0, limits);
}

std::shared_ptr<WebRequest> WebRequest::GetFrom(std::string url, uint64_t from, WebRequestLimits limits) {
    // A local path is a file; spaces in it are legal there but not in a URL.
    if (url.starts_with('/')) url = "file://" + url;
    if (url.starts_with("file://")) {
        for (size_t at = url.find(' '); at != std::string::npos; at = url.find(' ', at))
            url.replace(at, 1, "%20");
    }
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), limits));
    request->m_rangeFrom = from;
    auto service = WebRequestService::Current();
    if (!service) {
        request->Finish("no engine is running");
        return request;
    }
    service->Start(request);
    return request;
}

float WebRequest::downloadProgress() const {
    if (m_done) return 1.0f;
    if (m_expectedBytes <= 0) return 0.0f;
    double part = static_cast<double>(m_data.size()) / static_cast<double>(m_expectedBytes);
    return static_cast<float>(part < 1.0 ? part : 1.0);
}

void WebRequest::Abort() {
    if (m_done) return;
    if (auto service = WebRequestService::Current()) service->Abort(*this, "Request aborted");
    // Covers a request that no service holds: it must still become done, or a task waiting for it
    // would not resume.
    if (!m_done) Finish("Request aborted");
}

WaitUntil WebRequest::Wait() const {
    // The copy in the lambda keeps the request alive while a task waits.
    auto self = shared_from_this();
    return WaitUntil{[self] { return self->isDone(); }};
}

size_t WebRequest::OnBodyBytes(const char* data, size_t size) {
    // Checked before the append, so the stored body stays within the limit.
    if (static_cast<int64_t>(m_data.size() + size) > m_limits.maxBodyBytes) {
        m_bodyLimitError = CurlTransfer::BodyTooLargeText(m_limits.maxBodyBytes);
        return 0;
    }
    // The headers are in by the first piece, so the declared length is known here if there is one.
    // Without it m_expectedBytes stays -1 and progress stays 0 until the end.
    if (m_data.empty() && m_easy) {
        curl_off_t length = -1;
        curl_easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length > 0) {
            m_expectedBytes = length;
            if (length <= m_limits.maxBodyBytes) m_data.reserve(static_cast<size_t>(length));
        }
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);  // same type: one block copy
    m_data.insert(m_data.end(), bytes, bytes + size);
    return size;
}

void WebRequest::Finish(std::string error) {
    m_done = true;
    m_error = std::move(error);
    m_easy = nullptr;
}

}  // namespace hall::engine
