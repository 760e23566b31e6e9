#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/WebRequest.h"

namespace hall::update {

// The update service's request and reply, shared by the version check and the child-game
// install.
struct UpdateService {
    // A reply holds version numbers and URLs: anything larger is refused before it is read.
    static constexpr int64_t kMaxReplyBytes = 256 * 1024;

    // "ios" on iOS, "android" everywhere else.
    static std::string GetOS();
    // "test" when the setting "ResourceType" is "Test", else the native layer's source.
    static std::string Source();
    // Const.WebUrl + "appid=..&os=..&source=..&data=" + the URL-encoded {"<list>":<version>}.
    static std::string RequestUrl(const std::string& flist, int64_t version);

    // A reply the flow can use: a JSON object with a boolean "isSuccess".
    struct Reply {
        bool isSuccess = false;
        nlohmann::json json;
    };
    // False, with `error` set, for anything else.
    static bool ParseReply(const std::string& text, Reply& reply, std::string& error);

    // The limits of a request to the service: its time-out, the reply's size limit, and no
    // file:// URLs.
    static engine::WebRequestLimits RequestLimits(double timeoutSeconds);

    // Whether a URL that the service or a version list names may be downloaded: http:// and
    // https:// only. A file:// URL would copy a local file into the data directory, or block
    // the main thread on a device or pipe.
    static bool IsDownloadUrl(std::string_view url);

    // "data".<list>."ver" (an integer) and "url" (a string; anything else gives "").
    // False when the version is missing or not an integer.
    static bool ReadListEntry(const nlohmann::json& reply, const std::string& flist, int64_t& ver,
                              std::string& url);
};

}  // namespace hall::update
