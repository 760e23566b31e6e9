#pragma once

#include <cstdint>
#include <string>

#include "engine/web/WebRequest.h"

namespace hall::engine {

// The libcurl set-up shared by every transfer of the shell, the frame-driven requests and the
// blocking file downloads alike, so that no transfer goes without the limits and peer checks.
class CurlTransfer {
  public:
    static constexpr size_t kErrorBufferSize = 256;

    // libcurl's global set-up, once per process, before any handle (it is not thread-safe).
    static void InitLibrary();

    // A new easy handle for `url` with every option but the body sink; nullptr when libcurl
    // cannot make one. `allowFileUrls` admits file:// (never as a redirect target).
    static void* NewHandle(const std::string& url, const WebRequestLimits& limits, char* errorBuffer,
                           bool allowFileUrls);
    // The error text of a finished transfer, empty on success: libcurl's own, a body past
    // its limit, or an HTTP status of 400 or more.
    static std::string ErrorOf(int code, long status, const char* errorBuffer, bool bodyTooLarge,
                               int64_t maxBodyBytes);
    static std::string BodyTooLargeText(int64_t maxBodyBytes);

    // The certificate authorities that peers are checked against (a PEM file), for operators
    // with a CA of their own and for tests; empty (the default) is the system's store. Peers
    // and their host names are always checked: this only says against what.
    static void SetCaFile(std::string path);
    static std::string CaFile();
};

}  // namespace hall::engine
