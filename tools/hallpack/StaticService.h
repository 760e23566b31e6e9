#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace hall::pack {

// The update service's reply as a document of the host root, for hosts that run no program:
// a web server maps the service's path to this file whatever the query asks.
struct StaticService {
    // Relative to the host root; the path of the shell's update service URL.
    static constexpr const char* kPath = "service/sync/resversion";

    // The reply for every list versions.json announces: what the service answers a client
    // behind on all of them. A client already at a version fetches that list again and finds
    // no file to download, so the one document also serves clients with nothing to update.
    static std::string Reply(const nlohmann::json& versions);
    // Whether `text` is the reply for `versions`.
    static bool Matches(const std::string& text, const nlohmann::json& versions);
};

}  // namespace hall::pack
