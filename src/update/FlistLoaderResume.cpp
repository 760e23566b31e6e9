// A listed file fetched whole, or the rest of it after a kept partial copy.
#include "core/GameDebug.h"
#include "engine/web/WebRequest.h"
#include "update/FlistLoader.h"
#include "update/PartialDownload.h"
#include "update/VerifiedFiles.h"
#include "update/VersionFallback.h"

namespace hall {

namespace {

std::string_view BodyOf(const engine::WebRequest& request) {
    const auto& data = request.data();
    return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

}  // namespace

engine::Task FlistLoader::FetchFile(std::string url, std::string filePath, std::string md5, double size,
                                    std::shared_ptr<engine::WebRequest>& result, bool& done,
                                    update::FileIdentity& placed) {
    done = false;
    placed = {};
    update::PartialDownload partial(filePath, url, md5, size);
    uint64_t from = partial.KeptBytes();
    if (from > 0) GameDebug::Log("Resume " + url + " from byte " + std::to_string(from), "Normal");
    co_await Fetch(url, true, result, from);
    if (m_cleared) co_return;
    if (from > 0 && result->responseCode() == 416) {
        // The kept bytes are not the start of what the host has: start over.
        partial.Discard();
        from = 0;
        co_await Fetch(url, true, result);
        if (m_cleared) co_return;
    }
    if (!result->succeeded()) {
        partial.KeepBrokenOff(result->responseCode(), from, BodyOf(*result));
        co_return;
    }
    if (from > 0 && result->responseCode() == 206) {
        std::string error;
        // The previous version's copy is kept until the new version has started well.
        done = (!isUpdateMode || filePath.rfind(dataPath, 0) != 0 ||
                update::VersionFallback::KeepReplaced(dataPath, filePath.substr(dataPath.size()), error)) &&
               partial.Complete(BodyOf(*result), error);
        if (!done) GameDebug::LogError(error, "Normal");
        if (done && !update::VerifiedFiles::IdentityOf(filePath, placed)) placed = {};
        co_return;
    }
    // A whole body (a host without ranges answers 200).
    partial.Discard();
    done = PlaceVerified(filePath, md5, BodyOf(*result), placed);
}

}  // namespace hall
