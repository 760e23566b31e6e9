// The file phase of a loader: each listed file fetched, written and verified in turn.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/Util.h"
#include "engine/web/WebRequest.h"
#include "update/FlistLoader.h"
#include "update/FrameBudget.h"
#include "update/UpdateFiles.h"
#include "update/VerifiedFiles.h"
#include "update/VersionFallback.h"

namespace hall {

bool FlistLoader::CheckFile(const std::string& filePath, const std::string& FileMd5, std::string_view bs) {
    update::FileIdentity placed;
    return PlaceVerified(filePath, FileMd5, bs, placed);
}

bool FlistLoader::PlaceVerified(const std::string& filePath, const std::string& md5, std::string_view bytes,
                                update::FileIdentity& placed) {
    // The downloaded bytes are checked where they are, in memory, and only a good copy is
    // written, under a temporary name, and renamed into place: a killed process or a bad
    // download never leaves a torn or wrong file at a listed path, and an older verified copy
    // stays until its replacement is good. A rename over the old copy is the cheapest
    // replace that keeps this (bench_update BM_ReplaceSmallFiles).
    if (update::VerifiedFiles::Md5Of(bytes) != md5) return false;
    std::string error;
    std::string temp = update::TemporaryNameOf(filePath);
    if (!update::WriteFile(temp, bytes, error)) {
        GameDebug::LogError(error + "WriteAllBytes Exception->" + filePath, "Normal");
        return false;
    }
    // The previous version's copy is kept until the new version has started well.
    if (isUpdateMode && filePath.rfind(dataPath, 0) == 0 &&
        !update::VersionFallback::KeepReplaced(dataPath, filePath.substr(dataPath.size()), error)) {
        ::unlink(temp.c_str());
        GameDebug::LogError(error + "WriteAllBytes Exception->" + filePath, "Normal");
        return false;
    }
    // The names are exchanged and the old copy, now at the temporary name, deleted at the end
    // of the phase: ext4 starts the new data's writeback inside a rename over an existing file,
    // and freeing old copies between the new files' allocations makes each allocation look
    // past them.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, filePath.c_str(), RENAME_EXCHANGE) == 0) {
        m_oldCopies.push_back(std::move(temp));
    } else if (!update::RenameInto(temp, filePath, error)) {
        ::unlink(temp.c_str());
        GameDebug::LogError(error + "WriteAllBytes Exception->" + filePath, "Normal");
        return false;
    }
    if (!update::VerifiedFiles::IdentityOf(filePath, placed)) placed = {};
    return true;
}

bool FlistLoader::IsInPlace(update::VerifiedFiles& verified, const std::string& file, const std::string& md5,
                            double listedSize) {
    update::FileIdentity identity;
    if (!update::VerifiedFiles::IdentityOf(dataPath + file, identity)) return false;
    // A copy of another size cannot have the listed MD5.
    if (listedSize >= 0 && listedSize == static_cast<double>(static_cast<int64_t>(listedSize)) &&
        identity.size != static_cast<int64_t>(listedSize))
        return false;
    if (const std::string* known = verified.Md5If(file, identity)) return *known == md5;
    std::string actual = update::VerifiedFiles::Md5OfFile(dataPath + file);
    if (actual.empty()) return false;
    verified.Record(file, actual, identity);
    return actual == md5;
}

void FlistLoader::DeleteOldCopies() {
    for (const std::string& old : m_oldCopies)
        ::unlink(old.c_str());
    m_oldCopies.clear();
}

void FlistLoader::SaveVerified(update::VerifiedFiles& verified) {
    DeleteOldCopies();
    std::string error;
    if (!verified.Save(error)) GameDebug::LogError(name + ": " + error, "Normal");
}

engine::Task FlistLoader::DownloadFiles() {
    auto self = shared_from_this();
    if (m_cleared) co_return;
    int successCount = 0;
    currentRam = 0;
    std::string masterURL = GetNewAddress(fileURL, Const::masterAddress);
    if (isUseMaster) GameDebug::Log("Use Maeter  URL.........................", "Normal");
    std::shared_ptr<engine::WebRequest> request;
    update::VerifiedFiles verified(dataPath + name + ".verified");
    update::FileIdentity placed;
    for (currentCount = 0; currentCount < totalCount; ++currentCount) {
        if (m_cleared) co_return;
        std::string file = updateList[currentCount];
        std::string md5 = md5List[currentCount];
        std::string filePath = dataPath + file;
        currentRam = ramList[currentCount];
        bool fetched = false;
        if (!update::IsContainedPath(file)) {
            // A list may only name files of the data directory.
            GameDebug::LogError(name + ": refused the path " + file + " (outside the data directory)",
                                "Normal");
            m_owner->OnFileFinished(*this);
            continue;
        }
        if (IsInPlace(verified, file, md5, currentRam)) {
            ++successCount;
            GameDebug::LogError(file + " is Exist..........", "Normal");
        } else {
            fetched = true;
            std::string url = (isUseMaster ? masterURL : fileURL) + file;
            GameDebug::LogDebug(url, "Normal");
            bool done = false;
            co_await FetchFile(url, filePath, md5, currentRam, request, done, placed);
            if (m_cleared) co_return;
            if (!request->succeeded()) {
                GameDebug::LogWarning("downURL...Error......" + request->error(), "Normal");
            } else {
                GameDebug::Log("downURL------->" + url, "Normal");
                if (done) {
                    ++successCount;
                    verified.Record(file, md5, placed);
                }
            }
            if (!done) {
                bool fromMaster = false;
                co_await FetchFile(masterURL + file, filePath, md5, currentRam, request, fromMaster, placed);
                if (m_cleared) co_return;
                if (!request->succeeded()) {
                    GameDebug::LogError("NewDownURL...Error......" + request->error(), "Normal");
                    failure = masterURL + file + ": " + request->error();
                    SaveVerified(verified);
                    m_owner->OnFileUnobtainable(*this);
                    co_return;
                }
                if (fromMaster) {
                    ++successCount;
                    verified.Record(file, md5, placed);
                }
            }
            request.reset();
        }
        m_owner->OnFileFinished(*this);
        if (m_cleared) co_return;
        // After a fetched file the next one is most likely fetched too: its fetch waits for the
        // next frame itself when the budget is spent, with its request started, so the rest of
        // this frame and the frame's idle wait transfer it. (A wrong guess checks one file more
        // in this frame.)
        if (!fetched && !update::FrameBudget::HasTime()) co_await engine::WaitFrames{1};
    }
    if (m_cleared) co_return;
    // Deleted a frame's budget at a time, as the files were written.
    while (!m_oldCopies.empty()) {
        ::unlink(m_oldCopies.back().c_str());
        m_oldCopies.pop_back();
        if (!m_oldCopies.empty() && !update::FrameBudget::HasTime()) {
            co_await engine::WaitFrames{1};
            if (m_cleared) co_return;
        }
    }
    SaveVerified(verified);
    if (successCount == totalCount) {
        GameDebug::Log(name + "_Loader Success------------Count=>" + std::to_string(successCount), "Normal");
        std::string error;
        if ((isUpdateMode && !update::VersionFallback::KeepReplaced(dataPath, name + ".txt", error)) ||
            !update::CopyFileAtomically(dataPath + "Last" + name + ".txt", dataPath + name + ".txt", error)) {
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
