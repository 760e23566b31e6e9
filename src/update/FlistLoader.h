#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "lua/Value.h"
#include "update/VerifiedFiles.h"

namespace hall {

namespace engine {
class WebRequest;
}
class FlistLoader;

// Who a loader reports to: the resource updater (update mode) or the child-game installer
// (install mode). The events are those of the loader event table.
class IFlistLoaderOwner {
  public:
    virtual ~IFlistLoaderOwner() = default;
    virtual void OnListReady(FlistLoader& loader) = 0;
    virtual void OnFileProgress(FlistLoader& loader, float progress) = 0;
    virtual void OnFileFinished(FlistLoader& loader) = 0;
    virtual void OnAllInPlace(FlistLoader& loader) = 0;
    virtual void OnListUnobtainable(FlistLoader& loader) = 0;
    virtual void OnFileUnobtainable(FlistLoader& loader) = 0;
    virtual void OnVerificationFailed(FlistLoader& loader) = 0;
};

// Fetches one version list into its pending file and then the list's files, each verified
// by MD5, falling back from the content network to the master host. Its tasks run on the
// owning component; main thread only.
class FlistLoader : public std::enable_shared_from_this<FlistLoader> {
  public:
    static constexpr double kRequestTimeoutSeconds = 5;

    FlistLoader(std::string name, std::string ver, bool isUpdateMode, IFlistLoaderOwner* owner);
    ~FlistLoader();
    FlistLoader(const FlistLoader&) = delete;
    FlistLoader& operator=(const FlistLoader&) = delete;

    // Takes what FlistManager.GetNewFlist / GetInstallFlist returned: [1] paths, [2] MD5s,
    // [3] base URL, [4] sizes. False when the values are not of that shape (nothing taken).
    bool SetFlistInfo(const std::vector<lua::Value>& info);
    engine::Task DownloadFlist(std::string flistURL);
    engine::Task DownloadFiles();
    static std::string GetNewAddress(const std::string& url, const std::string& host);
    bool CheckFile(const std::string& filePath, const std::string& FileMd5, std::string_view bs);
    // Drops the lists and paths; a running task of the loader ends at its next step without
    // reporting anything more.
    void Clear();
    bool IsCleared() const { return m_cleared; }

    std::string name;
    std::string ver;
    bool isUpdateMode;
    std::vector<std::string> updateList;
    std::vector<std::string> md5List;
    std::string fileURL;
    std::vector<double> ramList;
    bool isUseMaster = false;
    std::string failure;  // why the loader stopped, for its owner's report
    int totalCount = 0;
    double totalRam = 0;
    int currentCount = 0;
    double currentRam = 0;
    std::string dataPath;
    std::string resPath;

  private:
    // One GET, with the per-frame progress reports of a file when `reportProgress`. While the
    // frame has time left it drives the transfer itself, so a fast network is not held to
    // one file per frame. Ends early (the request aborted) once the loader is cleared.
    // `from` > 0 asks for the body from that byte on.
    engine::Task Fetch(std::string url, bool reportProgress, std::shared_ptr<engine::WebRequest>& result,
                       uint64_t from = 0);
    // Fetches one listed file and puts it in place when its MD5 matches (`done`). A large file
    // resumes a partial copy that an earlier attempt kept, and keeps one when its transfer
    // breaks off. `result` is the last request made; `placed` the copy put in place.
    engine::Task FetchFile(std::string url, std::string filePath, std::string md5, double size,
                           std::shared_ptr<engine::WebRequest>& result, bool& done,
                           update::FileIdentity& placed);
    // With a content key configured: fetches the signature of the list `text` fetched from
    // `url` and checks it (ListTrust), keeping it beside the pending list when good; sets
    // `refusal` to a log line naming the list and the reason when not.
    engine::Task VerifyList(std::string url, std::string text, std::string& refusal);
    // Writes `bytes` to `filePath` when their MD5 is `md5`; `placed` is the copy written.
    bool PlaceVerified(const std::string& filePath, const std::string& md5, std::string_view bytes,
                       update::FileIdentity& placed);
    // The data directory's copy of `file` has `md5`: decided by its size when that differs
    // from the listed one, by the record when the copy is the one recorded, else by reading it.
    bool IsInPlace(update::VerifiedFiles& verified, const std::string& file, const std::string& md5,
                   double listedSize);
    // Saves the record after deleting the old copies left.
    void SaveVerified(update::VerifiedFiles& verified);
    void DeleteOldCopies();
    // Asks FlistManager for the pending list's files.
    std::optional<std::vector<lua::Value>> AskFlistManager();

    IFlistLoaderOwner* m_owner;
    // Old copies replaced in this file phase, deleted when it ends.
    std::vector<std::string> m_oldCopies;
    bool m_cleared = false;
};

}  // namespace hall
