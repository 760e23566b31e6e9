/*
 * Runs one transfer to its end on the calling thread, writing the body to the caller's file piece
 * by piece. ToFile keeps a Sink on its stack and gives libcurl its address; the callbacks count
 * bytes, enforce the limit and ask the progress function whether to go on. The outcome is read
 * from the handle before its cleanup.
 */
#include "engine/web/WebDownload.h"

#include <curl/curl.h>

#include "engine/web/CurlTransfer.h"

namespace hall::engine {

namespace {

struct Sink {
    std::FILE* file = nullptr;
    int64_t maxBodyBytes = 0;
    int64_t written = 0;
    bool tooLarge = false;
    const WebDownload::Progress* progress = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    // libcurl checks the limit against a declared length only; a body without one is counted.
    if (sink->written + static_cast<int64_t>(bytes) > sink->maxBodyBytes) {
        // Taking fewer bytes than given stops the transfer; the flag lets ErrorOf tell this from a
        // failed write. With a limit of 100 and 90 written, a piece of 10 fits and one of 11 is
        // refused whole.
        sink->tooLarge = true;
        return 0;
    }
    // A short write, as on a full disk, is passed back and ends the transfer too.
    size_t n = std::fwrite(data, 1, bytes, sink->file);
    sink->written += static_cast<int64_t>(n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* sink = static_cast<Sink*>(user);
    return (*sink->progress)(static_cast<uint64_t>(received)) ? 0 : 1;
}

}  // namespace

WebDownload::Result WebDownload::ToFile(const std::string& url, std::FILE* file,
                                        const WebRequestLimits& limits, const Progress& progress) {
    Result result;
    char curlError[CurlTransfer::kErrorBufferSize] = {};
    CURL* easy = static_cast<CURL*>(CurlTransfer::NewHandle(url, limits, curlError, false));
    if (!easy) {
        result.error = "the HTTP client could not be set up";
        return result;
    }
    Sink sink{file, limits.maxBodyBytes, 0, false, &progress};
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    // Calling an empty std::function would throw, so the callback is installed only when there is
    // one.
    if (progress) {
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &sink);
    }
    CURLcode code = curl_easy_perform(easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.responseCode);
    curl_off_t received = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    result.receivedBytes = static_cast<uint64_t>(received);
    result.error =
        CurlTransfer::ErrorOf(code, result.responseCode, curlError, sink.tooLarge, limits.maxBodyBytes);
    curl_easy_cleanup(easy);
    return result;
}

}  // namespace hall::engine
