/*
 * Drives the running requests of an engine over one libcurl multi handle. Start adds an easy
 * handle and a map entry, OnFrame moves bytes and collects ended transfers, and Complete or Abort
 * takes the entry out, frees the handle and finishes the request. libcurl holds raw pointers into
 * each request, and the map's shared pointers keep them valid, so whoever erases an entry holds a
 * copy until the handle is freed.
 */
#include "engine/web/WebRequestService.h"

#include <curl/curl.h>

#include <string>
#include <vector>

#include "engine/web/CurlTransfer.h"
#include "engine/web/WebRequest.h"

namespace hall::engine {

namespace {

EngineLocal<WebRequestService>& Services() {
    static EngineLocal<WebRequestService> services(Engine::FramePhase::BeforeTasks);
    return services;
}

}  // namespace

size_t WebRequestService::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    return request->OnBodyBytes(data, size * count);
}

WebRequestService::WebRequestService() {
    CurlTransfer::InitLibrary();
    m_multi = curl_multi_init();
}

WebRequestService::~WebRequestService() {
    // The engine is going: running requests end with an error, and nobody is called.
    auto running = std::move(m_running);
    for (auto& [easy, request] : running) {
        // An easy handle has to leave the multi handle before its cleanup; Abort and Complete keep
        // the same order.
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
        request->Finish("the engine stopped");
    }
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

std::shared_ptr<WebRequestService> WebRequestService::Current() {
    return Services().Get();
}

void WebRequestService::Start(const std::shared_ptr<WebRequest>& request) {
    CURL* easy =
        m_multi
            ? static_cast<CURL*>(CurlTransfer::NewHandle(
                  request->m_url, request->m_limits, request->m_curlError, request->m_limits.allowFileUrls))
            : nullptr;
    // Also reached when the multi handle could not be made, so the later calls can rely on it.
    if (!easy) {
        request->Finish("the HTTP client could not be set up");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    // CURLOPT_RANGE rather than RESUME_FROM: a 200 answer with the whole body must stay usable.
    if (request->m_rangeFrom > 0)
        curl_easy_setopt(easy, CURLOPT_RANGE, (std::to_string(request->m_rangeFrom) + "-").c_str());
    // On failure the handle belongs to no multi handle and has no map entry yet, so it is freed
    // directly.
    if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->Finish("the request could not be started");
        return;
    }
    request->m_easy = easy;
    m_running[easy] = request;
}

void WebRequestService::Abort(WebRequest& request, const char* why) {
    // A request that has not started or has finished has a null m_easy, which is no key in the
    // map, so nothing happens.
    auto it = m_running.find(request.m_easy);
    if (it == m_running.end()) return;
    // The map may hold the last reference; this copy keeps the request and its m_easy usable after
    // the erase.
    std::shared_ptr<WebRequest> keep = it->second;
    m_running.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), static_cast<CURL*>(keep->m_easy));
    curl_easy_cleanup(static_cast<CURL*>(keep->m_easy));
    keep->Finish(why);
}

void WebRequestService::OnFrame() {
    if (m_running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(static_cast<CURLM*>(m_multi), &stillRunning);
    int queued = 0;
    // Results are copied out first because Complete removes handles, which invalidates the
    // messages libcurl returned for them.
    std::vector<std::pair<void*, int>> finished;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(m_multi), &queued))
        if (message->msg == CURLMSG_DONE) finished.emplace_back(message->easy_handle, message->data.result);
    for (auto& [easy, code] : finished)
        Complete(easy, code);
}

void WebRequestService::OnIdle(std::chrono::steady_clock::time_point until) {
    using namespace std::chrono;
    while (!m_running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(static_cast<CURLM*>(m_multi), &stillRunning);
        if (stillRunning == 0) return;  // every transfer has ended: the next frame completes them
        // Whole milliseconds, rounded down: with 0.6 ms left this is 0 and the wait ends, instead
        // of polling in a tight loop.
        auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
        if (left <= 0) return;
        curl_multi_poll(static_cast<CURLM*>(m_multi), nullptr, 0, static_cast<int>(left), nullptr);
    }
}

// The first pass completes what is ready; the wait follows only if something still runs, and the
// second pass takes up what arrived meanwhile. A waitMs of 0 or less gives a single pass without
// blocking.
void WebRequestService::Pump(int waitMs) {
    OnFrame();
    if (m_running.empty() || waitMs <= 0) return;
    curl_multi_poll(static_cast<CURLM*>(m_multi), nullptr, 0, waitMs, nullptr);
    OnFrame();
}

void WebRequestService::Complete(void* easyHandle, int code) {
    auto it = m_running.find(easyHandle);
    if (it == m_running.end()) return;
    std::shared_ptr<WebRequest> request = it->second;
    m_running.erase(it);
    CURL* easy = static_cast<CURL*>(easyHandle);
    long status = 0;
    // The handle can answer this only until its cleanup, so the status and the error text are
    // gathered first.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request->m_responseCode = status;
    std::string error =
        CurlTransfer::ErrorOf(code, status, request->m_curlError, !request->m_bodyLimitError.empty(),
                              request->m_limits.maxBodyBytes);
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
    curl_easy_cleanup(easy);
    // Comes last, so that the request is marked done when its status is stored and its handle is
    // gone.
    request->Finish(std::move(error));
}

}  // namespace hall::engine
