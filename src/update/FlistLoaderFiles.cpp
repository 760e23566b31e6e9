// The file phase of a loader: each listed file fetched, written and verified in turn.
#include <filesystem>

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/Util.h"
#include "engine/web/WebRequest.h"
#include "update/FlistLoader.h"
#include "update/FrameBudget.h"
#include "update/UpdateFiles.h"

namespace hall {

namespace {

bool HasMd5(const std::string& path, const std::string& md5) {
    try {
        return Util::md5file(path) == md5;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool FlistLoader::CheckFile(const std::string& filePath, const std::string& FileMd5, std::string_view bs) {
    // The new bytes are checked under a temporary name and only then renamed into place: a
    // killed process or a bad download never leaves a torn or wrong file at a listed path,
    // and an older verified copy stays until its replacement is good.
    std::string temp = update::TemporaryNameOf(filePath);
    std::string error;
    std::error_code ec;
    if (!update::WriteFile(temp, bs, error)) {
        GameDebug::LogError(error + "WriteAllBytes Exception->" + filePath, "Normal");
        return false;
    }
    if (!HasMd5(temp, FileMd5)) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (!update::RenameInto(temp, filePath, error)) {
        std::filesystem::remove(temp, ec);
        GameDebug::LogError(error + "WriteAllBytes Exception->" + filePath, "Normal");
        return false;
    }
    return true;
}

engine::Task FlistLoader::DownloadFiles() {
    auto self = shared_from_this();
    if (m_cleared) co_return;
    int successCount = 0;
    currentRam = 0;
    std::string masterURL = GetNewAddress(fileURL, Const::masterAddress);
    if (isUseMaster) GameDebug::Log("Use Maeter  URL.........................", "Normal");
    std::shared_ptr<engine::WebRequest> request;
    for (currentCount = 0; currentCount < totalCount; ++currentCount) {
        if (m_cleared) co_return;
        std::string file = updateList[currentCount];
        std::string md5 = md5List[currentCount];
        std::string filePath = dataPath + file;
        currentRam = ramList[currentCount];
        if (!update::IsContainedPath(file)) {
            // A list may only name files of the data directory.
            GameDebug::LogError(name + ": refused the path " + file + " (outside the data directory)",
                                "Normal");
            m_owner->OnFileFinished(*this);
            continue;
        }
        if (update::FileExists(filePath) && HasMd5(filePath, md5)) {
            ++successCount;
            GameDebug::LogError(file + " is Exist..........", "Normal");
        } else {
            std::string url = (isUseMaster ? masterURL : fileURL) + file;
            GameDebug::LogDebug(url, "Normal");
            bool done = false;
            co_await FetchFile(url, filePath, md5, currentRam, request, done);
            if (m_cleared) co_return;
            if (!request->succeeded()) {
                GameDebug::LogWarning("downURL...Error......" + request->error(), "Normal");
            } else {
                GameDebug::Log("downURL------->" + url, "Normal");
                if (done) ++successCount;
            }
            if (!done) {
                bool fromMaster = false;
                co_await FetchFile(masterURL + file, filePath, md5, currentRam, request, fromMaster);
                if (m_cleared) co_return;
                if (!request->succeeded()) {
                    GameDebug::LogError("NewDownURL...Error......" + request->error(), "Normal");
                    failure = masterURL + file + ": " + request->error();
                    m_owner->OnFileUnobtainable(*this);
                    co_return;
                }
                if (fromMaster) ++successCount;
            }
            request.reset();
        }
        m_owner->OnFileFinished(*this);
        if (m_cleared) co_return;
        if (!update::FrameBudget::HasTime()) co_await engine::WaitFrames{1};
    }
    if (m_cleared) co_return;
    if (successCount == totalCount) {
        GameDebug::Log(name + "_Loader Success------------Count=>" + std::to_string(successCount), "Normal");
        std::string error;
        if (!update::CopyFileAtomically(dataPath + "Last" + name + ".txt", dataPath + name + ".txt", error)) {
            GameDebug::LogError(error + "WriteAllBytes Exception->" + dataPath + name + ".txt", "Normal");
            failure = error;
            m_owner->OnVerificationFailed(*this);
            co_return;
        }
        m_owner->OnAllInPlace(*this);
    } else {
        if (isUpdateMode) GameDebug::LogError(name + "_Loader Fail->------------>", "Normal");
        failure = std::to_string(totalCount - successCount) + " of " + std::to_string(totalCount) +
                  " file(s) did not match their list";
        m_owner->OnVerificationFailed(*this);
    }
}

}  // namespace hall
