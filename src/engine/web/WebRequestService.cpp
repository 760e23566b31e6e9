#include "engine/web/WebRequestService.h"

#include <curl/curl.h>

#include <mutex>
#include <vector>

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
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
}

WebRequestService::~WebRequestService() {
    // The engine is going: running requests end with an error, and nobody is called.
    auto running = std::move(m_running);
    for (auto& [easy, request] : running) {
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
    CURL* easy = curl_easy_init();
    if (!easy || !m_multi) {
        if (easy) curl_easy_cleanup(easy);
        request->Finish("the HTTP client could not be set up");
        return;
    }
    const WebRequestLimits& limits = request->m_limits;
    curl_easy_setopt(easy, CURLOPT_URL, request->m_url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->m_curlError);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A redirect may not turn a web answer into a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "hallshell");
    // A local file is read within one step of the frame: large pieces make that step short.
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
    if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->Finish("the request could not be started");
        return;
    }
    request->m_easy = easy;
    m_running[easy] = request;
}

void WebRequestService::Abort(WebRequest& request, const char* why) {
    auto it = m_running.find(request.m_easy);
    if (it == m_running.end()) return;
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
        auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
        if (left <= 0) return;
        curl_multi_poll(static_cast<CURLM*>(m_multi), nullptr, 0, static_cast<int>(left), nullptr);
    }
}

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
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request->m_responseCode = status;
    std::string error;
    if (!request->m_bodyLimitError.empty()) {
        error = request->m_bodyLimitError;
    } else if (code == CURLE_FILESIZE_EXCEEDED) {
        error = "the answer is larger than " + std::to_string(request->m_limits.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        error = curl_easy_strerror(static_cast<CURLcode>(code));
        if (request->m_curlError[0]) error += std::string(": ") + request->m_curlError;
    } else if (status >= 400) {
        error = "HTTP status " + std::to_string(status);
    }
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
    curl_easy_cleanup(easy);
    request->Finish(std::move(error));
}

}  // namespace hall::engine
