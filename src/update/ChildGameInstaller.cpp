/*
 * Runs one child game install from the request to the final message. Install either reuses a
 * pending list already on disk or starts Request, which asks the service for a list address and
 * has a loader fetch it; both ways meet in StartInstallDownload. From there the loader reports
 * back through the On... callbacks, which update the counters and notify the scripts. `loader` and
 * `m_installing` are the shared state: success and failure both clear them before sending their
 * message, so a new Install is accepted from then on.
 */
#include "update/ChildGameInstaller.h"

#include <cmath>

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/IScriptHost.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/web/WebRequest.h"
#include "luahost/CSFrameMessager.h"
#include "update/FreeSpace.h"
#include "update/ListTrust.h"
#include "update/TaskGuard.h"
#include "update/UpdateFiles.h"
#include "update/UpdateService.h"

namespace hall {

using update::UpdateService;

void ChildGameInstaller::Start() {
    gameObject()->SetName("Install");
}

void ChildGameInstaller::Install(const std::string& name) {
    GameDebug::Log("Install-------------------->" + name, "Normal");
    if (m_installing) {
        // A second install would take over the running one's loader and counters.
        GameDebug::LogWarning("Install Refused, Installing--->" + flistName + " (asked for " + name + ")",
                              "Normal");
        return;
    }
    // The name and counters are reset even when the game turns out to be installed already. That
    // case returns with a log line only, and no message goes to the scripts.
    flistName = name;
    totalRam = currentRam = 0;
    totalCount = currentCount = 0;
    dataPath = Util::DataPath();
    if (update::FileExists(dataPath + flistName + ".txt")) {
        GameDebug::Log("Not Install Again--->" + flistName, "Normal");
        return;
    }
    m_installing = true;
    std::string why;
    // A pending list must pass AcceptPending before its content is used. If it is refused, the
    // install goes on with a fresh request below.
    if (update::FileExists(dataPath + "Last" + flistName + ".txt") &&
        !update::ListTrust::AcceptPending(flistName, dataPath, why)) {
        GameDebug::LogError(flistName + ": pending list refused, " + why, "Normal");
    } else if (update::FileExists(dataPath + "Last" + flistName + ".txt")) {
        auto info = IScriptHost::CallMethod("FlistManager", "GetInstallFlist", {flistName, dataPath});
        // The script's answer is used only with at least six values, the first true and the sixth
        // a number, which becomes the version.
        if (info && info->size() >= 6 && (*info)[0].AsBool() && (*info)[5].IsNumber()) {
            int version = static_cast<int>(std::trunc((*info)[5].AsNumber()));
            Const::SetVersion(flistName, version);
            loader = std::make_shared<FlistLoader>(flistName, std::to_string(version), false, this);
            if (loader->SetFlistInfo(*info)) {
                StartInstallDownload();
                return;
            }
            loader.reset();
        }
        // A pending list FlistManager cannot use is fetched again.
    }
    StartCoroutine(update::Guarded(Request(), [this](const std::string& error) {
        GameDebug::LogError(flistName + " Install Error..............." + error, "Normal");
        OnInstallFail(1);
    }));
}

engine::Task ChildGameInstaller::Request() {
    // The coroutine suspends while the request runs, so it works with its own copy of the name
    // throughout.
    std::string name = flistName;
    std::string url = UpdateService::RequestUrl(name, 0);
    GameDebug::Log(name + " URL---------------->" + url, "Normal");
    auto request = engine::WebRequest::Get(url, UpdateService::RequestLimits(kRequestTimeoutSeconds));
    co_await request->Wait();
    std::string error = request->error();
    UpdateService::Reply reply;
    // The reply is parsed only after a successful transfer, and ParseReply writes into the same
    // `error`, so one test below covers both transport and parsing.
    if (request->succeeded()) UpdateService::ParseReply(request->text(), reply, error);
    if (!error.empty()) {
        GameDebug::LogError(name + " Install Error..............." + error, "Normal");
        OnInstallFail(1);
        co_return;
    }
    int64_t ver = 0;
    std::string listUrl;
    if (!reply.isSuccess || !UpdateService::ReadListEntry(reply.json, name, ver, listUrl)) {
        OnInstallFail(1);
        co_return;
    }
    // An exception while converting or storing the version ends the install before a loader
    // exists.
    try {
        Const::SetVersion(name, Util::Int(std::to_string(ver)));
    } catch (const std::exception& e) {
        GameDebug::LogError(name + " Install Error..............." + e.what(), "Normal");
        OnInstallFail(1);
        co_return;
    }
    loader = std::make_shared<FlistLoader>(name, std::to_string(ver), false, this);
    StartCoroutine(update::Guarded(loader->DownloadFlist(listUrl), FailsTheInstall(loader, 1)));
}

// Needs a loader whose list is already known, since its totals are read here. Install zeroed the
// counters, so the additions start from 0. Space is checked before "Install_Start", so an install
// that does not fit reports only "Install_Fail".
void ChildGameInstaller::StartInstallDownload() {
    totalRam += loader->totalRam;
    totalCount += loader->totalCount;
    if (!update::FreeSpace::Fits(flistName + " install", update::FreeSpace::NeededBy({loader}), dataPath)) {
        OnInstallFail(1);
        return;
    }
    CSFrameMessager::Notify("Install_Start", {Util::ByteConvert(totalRam)});
    StartCoroutine(update::Guarded(loader->DownloadFiles(), FailsTheInstall(loader, 3)));
}

std::function<void(const std::string&)> ChildGameInstaller::FailsTheInstall(std::shared_ptr<FlistLoader> l,
                                                                            int errorType) {
    // A loader task that throws fails the install as the loader's own failure would.
    return [this, l, errorType](const std::string& error) {
        GameDebug::LogError(l->name + " Install Error..............." + error, "Normal");
        if (IsCurrent(*l)) OnInstallFail(errorType);
    };
}

void ChildGameInstaller::SendProgress(double done) {
    // A total of 0 reports 1.0 instead of dividing by zero.
    double fraction = totalRam > 0 ? done / totalRam : 1.0;
    CSFrameMessager::Notify("Install_Progress", {fraction, Util::ByteConvert(done)});
}

// Adds the share of the current file without storing it. With 300 done, a file of 200 at 0.5 and a
// total of 1000, it sends 400 and a fraction of 0.4; `currentRam` stays 300 until
// LoadTotleProgress adds the full 200.
void ChildGameInstaller::LoadFileProgress(float filePro) {
    SendProgress(currentRam + loader->currentRam * filePro);
}

void ChildGameInstaller::LoadTotleProgress() {
    currentRam += loader->currentRam;
    ++currentCount;
    SendProgress(currentRam);
}

void ChildGameInstaller::OnInstallSuccess() {
    if (loader) loader->Clear();
    loader.reset();
    m_installing = false;
    Const::SetChildFlist(flistName);
    Const::UpdateVesion();
    CSFrameMessager::Notify("Install_Success", {});
}

// The error type tells the scripts the stage: 1 for the request, the list or missing space, 2 for
// a file that could not be obtained, 3 for failed verification or a download task that threw.
void ChildGameInstaller::OnInstallFail(int errorType) {
    if (loader) loader->Clear();
    loader.reset();
    m_installing = false;
    CSFrameMessager::Notify("Install_Fail", {errorType});
}

// This and the callbacks below ignore a loader that was replaced or cleared, so a late report
// cannot change the counters or end a newer install.
void ChildGameInstaller::OnListReady(FlistLoader& l) {
    if (IsCurrent(l)) StartInstallDownload();
}
void ChildGameInstaller::OnFileProgress(FlistLoader& l, float progress) {
    if (IsCurrent(l)) LoadFileProgress(progress);
}
void ChildGameInstaller::OnFileFinished(FlistLoader& l) {
    if (IsCurrent(l)) LoadTotleProgress();
}
void ChildGameInstaller::OnAllInPlace(FlistLoader& l) {
    if (IsCurrent(l)) OnInstallSuccess();
}
void ChildGameInstaller::OnListUnobtainable(FlistLoader& l) {
    if (IsCurrent(l)) OnInstallFail(1);
}
void ChildGameInstaller::OnFileUnobtainable(FlistLoader& l) {
    if (IsCurrent(l)) OnInstallFail(2);
}
void ChildGameInstaller::OnVerificationFailed(FlistLoader& l) {
    if (IsCurrent(l)) OnInstallFail(3);
}

}  // namespace hall
