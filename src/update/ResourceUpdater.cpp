#include "update/ResourceUpdater.h"

#include <functional>

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/IScriptHost.h"
#include "core/MainThreadDispatcher.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "update/FreeSpace.h"
#include "update/ListTrust.h"
#include "update/TaskGuard.h"
#include "update/UpdateFiles.h"
#include "update/UpdateFlow.h"

namespace hall {

namespace {

// A loader task that throws fails the update as any failed loader does.
std::function<void(const std::string&)> FailsTheUpdate(ResourceUpdater* updater,
                                                       std::shared_ptr<FlistLoader> loader) {
    return [updater, loader](const std::string& error) {
        GameDebug::LogError(loader->name + ": the update stopped: " + error, "Normal");
        updater->OnLoaderFail(*loader);
    };
}

}  // namespace

void ResourceUpdater::Start() {
    gameObject()->SetName("ResourceUpdate");
}

bool ResourceUpdater::IsCurrent(const FlistLoader& loader) const {
    if (loader.IsCleared()) return false;
    for (auto& l : loaderList)
        if (l.get() == &loader) return true;
    return false;
}

void ResourceUpdater::Emit(int count, float total, int index, float ram) {
    if (!updateResourceDelegate.HasSubscribers()) return;
    engine::WeakRef<ResourceUpdater> self(this);
    MainThreadDispatcher::QueueOnMainThread([self, count, total, index, ram] {
        if (ResourceUpdater* live = self.Get()) live->updateResourceDelegate(count, total, index, ram);
    });
}

void ResourceUpdater::StartUpdate(const VersionChecker::UrlDic& urlDic) {
    for (auto& loader : loaderList)
        loader->Clear();
    loaderList.clear();
    dataPath = Util::DataPath();
    resPath = Util::AppContentPath();
    update::UpdateFlow::ClearFailure();
    noticeCount = 0;
    totalCount = 0;
    totalRam = 0;
    currentCount = 0;
    currentRam = 0;
    // Counted against every list of the update: a list resumed from its pending file reports
    // while later lists are still being registered.
    m_listCount = urlDic.size();
    m_failed = false;
    for (auto& [name, entry] : urlDic) {
        if (m_failed) break;
        const std::string& ver = entry.first;
        const std::string& url = entry.second;
        GameDebug::Log(ver, "Normal");
        auto loader = std::make_shared<FlistLoader>(name, ver, true, this);
        loaderList.push_back(loader);
        if (update::FileExists(dataPath + "Last" + name + ".txt") && PendingIsTrusted(name)) {
            auto info = IScriptHost::CallMethod("FlistManager", "GetNewFlist", {name, ver, dataPath});
            if (info && !info->empty() && (*info)[0].AsBool() && loader->SetFlistInfo(*info)) {
                StartDownLoad(*loader);
                continue;
            }
        }
        StartCoroutine(update::Guarded(loader->DownloadFlist(url), FailsTheUpdate(this, loader)));
    }
}

bool ResourceUpdater::PendingIsTrusted(const std::string& name) const {
    std::string why;
    if (update::ListTrust::AcceptPending(name, dataPath, why)) return true;
    // Fetched again, and checked again, rather than used.
    GameDebug::LogError(name + ": pending list refused, " + why, "Normal");
    return false;
}

void ResourceUpdater::StartDownLoad(FlistLoader& loader) {
    if (!IsCurrent(loader)) return;
    ++noticeCount;
    totalRam += loader.totalRam;
    totalCount += loader.totalCount;
    if (static_cast<size_t>(noticeCount) == m_listCount) {
        noticeCount = 0;
        // Not enough room fails the update as an unobtainable list does, before any write.
        if (!update::FreeSpace::Fits("the update", update::FreeSpace::NeededBy(loaderList), dataPath)) {
            OnListUnobtainable(loader);
            return;
        }
        std::vector<std::shared_ptr<FlistLoader>> loaders = loaderList;
        for (auto& l : loaders)
            StartCoroutine(update::Guarded(l->DownloadFiles(), FailsTheUpdate(this, l)));
    }
}

void ResourceUpdater::LoadFilePregress(FlistLoader&, float) {}

void ResourceUpdater::LoadTotlePregress(FlistLoader& loader) {
    if (!IsCurrent(loader)) return;
    currentRam += loader.currentRam;
    ++currentCount;
    Emit(totalCount, static_cast<float>(totalRam), currentCount, static_cast<float>(currentRam));
}

void ResourceUpdater::OnLoaderSuccess(FlistLoader& loader) {
    if (!IsCurrent(loader)) return;
    ++noticeCount;
    if (static_cast<size_t>(noticeCount) != loaderList.size()) return;
    update::UpdateFlow::OnUpdateFinished();
    for (auto& l : loaderList) {
        try {
            Const::SetVersion(l->name, Util::Int(l->ver));
        } catch (const std::exception& e) {
            GameDebug::LogError(l->name + ": version " + l->ver + ": " + e.what(), "Normal");
        }
        l->Clear();
    }
    Const::UpdateVesion();
    loaderList.clear();
}

void ResourceUpdater::OnLoaderFail(FlistLoader& loader) {
    if (!IsCurrent(loader)) return;
    m_failed = true;
    update::UpdateFlow::ReportFailure("download", loader.name + ": " + loader.failure);
    Emit(totalCount, static_cast<float>(totalRam), -1, static_cast<float>(currentRam));
    for (auto& l : loaderList)
        l->Clear();
    loaderList.clear();
}

}  // namespace hall
