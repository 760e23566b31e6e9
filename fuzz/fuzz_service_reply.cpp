// The update service's reply: parsed, and each list's entry read from it as the version check
// and the child-game install do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "update/UpdateService.h"

using hall::update::UpdateService;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    UpdateService::Reply reply;
    std::string error;
    if (!UpdateService::ParseReply(text, reply, error)) return 0;
    int64_t ver = 0;
    std::string url;
    for (const char* flist : {"hall", "main", "game1", ""})
        if (UpdateService::ReadListEntry(reply.json, flist, ver, url)) UpdateService::IsDownloadUrl(url);
    // Lists named by the reply itself.
    auto found = reply.json.find("data");
    if (found != reply.json.end() && found->is_object())
        for (auto it = found->begin(); it != found->end(); ++it)
            if (UpdateService::ReadListEntry(reply.json, it.key(), ver, url))
                UpdateService::IsDownloadUrl(url);
    return 0;
}
