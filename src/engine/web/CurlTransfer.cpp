/*
 * Builds the libcurl handles for frame-driven requests and blocking downloads, and turns a
 * finished transfer into an error text. A caller takes a handle from NewHandle, adds its body
 * sink, runs it and passes the outcome to ErrorOf. The CA file is process-wide state under a lock,
 * read when a handle is made, so a change reaches later handles only.
 */
#include "engine/web/CurlTransfer.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

namespace hall::engine {

// libcurl may write up to CURL_ERROR_SIZE bytes into the buffer, so a smaller one would be
// overrun.
static_assert(CurlTransfer::kErrorBufferSize >= CURL_ERROR_SIZE);

namespace {

std::mutex g_caLock;  // guards g_caFile: handles are made on worker threads too
std::string g_caFile;

}  // namespace

void CurlTransfer::SetCaFile(std::string path) {
    std::lock_guard<std::mutex> lock(g_caLock);
    g_caFile = std::move(path);
}

std::string CurlTransfer::CaFile() {
    std::lock_guard<std::mutex> lock(g_caLock);
    return g_caFile;
}

void CurlTransfer::InitLibrary() {
    // The first transfer may start on any thread.
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl keeps the pointer to the error buffer, so the buffer must outlive the handle. The caller
// owns the handle and ends it with curl_easy_cleanup.
void* CurlTransfer::NewHandle(const std::string& url, const WebRequestLimits& limits, char* errorBuffer,
                              bool allowFileUrls) {
    InitLibrary();
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, allowFileUrls ? "http,https,file" : "http,https");
    // A redirect may not turn a web answer into a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl copies the string.
    if (std::string ca = CaFile(); !ca.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // curl_easy_setopt is variadic and reads the argument by the option's type, so this option
    // needs exactly a curl_off_t.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "hallshell");
    // A local file is read within one step of the frame: large pieces make that step short.
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
    return easy;
}

std::string CurlTransfer::BodyTooLargeText(int64_t maxBodyBytes) {
    return "the answer is larger than " + std::to_string(maxBodyBytes) + " bytes";
}

std::string CurlTransfer::ErrorOf(int code, long status, const char* errorBuffer, bool bodyTooLarge,
                                  int64_t maxBodyBytes) {
    // Comes first because a sink that refuses a piece makes libcurl report a plain write error,
    // which would hide the real reason.
    if (bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) return BodyTooLargeText(maxBodyBytes);
    if (code != CURLE_OK) {
        std::string error = curl_easy_strerror(static_cast<CURLcode>(code));
        if (errorBuffer[0]) error += std::string(": ") + errorBuffer;
        return error;
    }
    if (status >= 400) return "HTTP status " + std::to_string(status);
    return {};
}

}  // namespace hall::engine
