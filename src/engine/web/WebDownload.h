#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/web/WebRequest.h"

namespace hall::engine {

// A blocking GET of an http:// or https:// URL with the body streamed into an open file, for
// worker threads (it needs no engine and no frame loop). Same set-up and limits as a
// WebRequest; the file is written, not closed.
class WebDownload {
  public:
    // Called on the downloading thread as the transfer goes on, with the body bytes received
    // so far; false ends the transfer (with an error).
    using Progress = std::function<bool(uint64_t received)>;

    struct Result {
        std::string error;  // empty on success (an HTTP status of 400 or more is an error)
        long responseCode = 0;
        uint64_t receivedBytes = 0;
        bool succeeded() const { return error.empty(); }
    };

    static Result ToFile(const std::string& url, std::FILE* file, const WebRequestLimits& limits,
                         const Progress& progress = {});
};

}  // namespace hall::engine
