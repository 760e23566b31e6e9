#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "update/FlistLoader.h"
#include "update/UpdateSignal.h"
#include "update/VersionChecker.h"

namespace hall {

// Runs one update: a loader per outdated list, all lists fetched before any file, then all
// loaders' files together; records the new versions when every loader succeeded.
// A single-instance component (ComponentSingleton); main thread only.
class ResourceUpdater : public engine::Component, public IFlistLoaderOwner {
  public:
    const char* TypeName() const override { return "ResourceUpdater"; }
    void Start() override;

    void StartUpdate(const VersionChecker::UrlDic& urlDic);
    void StartDownLoad(FlistLoader& loader);
    void LoadFilePregress(FlistLoader& loader, float pro);
    void LoadTotlePregress(FlistLoader& loader);
    void OnLoaderSuccess(FlistLoader& loader);
    void OnLoaderFail(FlistLoader& loader);

    // (count, totalRam, currentIndex, ram); currentIndex -1 reports a failure. Emitted
    // through the main-thread dispatcher.
    update::Signal<int, float, int, float> updateResourceDelegate;

    std::vector<std::shared_ptr<FlistLoader>> loaderList;
    int noticeCount = 0;
    int totalCount = 0;
    double totalRam = 0;
    int currentCount = 0;
    double currentRam = 0;
    std::string dataPath;
    std::string resPath;

  private:
    void OnListReady(FlistLoader& loader) override { StartDownLoad(loader); }
    void OnFileProgress(FlistLoader& loader, float progress) override { LoadFilePregress(loader, progress); }
    void OnFileFinished(FlistLoader& loader) override { LoadTotlePregress(loader); }
    void OnAllInPlace(FlistLoader& loader) override { OnLoaderSuccess(loader); }
    void OnListUnobtainable(FlistLoader& loader) override { OnLoaderFail(loader); }
    void OnFileUnobtainable(FlistLoader& loader) override { OnLoaderFail(loader); }
    void OnVerificationFailed(FlistLoader& loader) override { OnLoaderFail(loader); }

    bool IsCurrent(const FlistLoader& loader) const;
    // Whether the pending list a previous run left may be resumed from (ListTrust).
    bool PendingIsTrusted(const std::string& name) const;
    void Emit(int count, float total, int index, float ram);

    // Lists in the running update: the file phase starts only when all of them are ready.
    size_t m_listCount = 0;
    // A loader failed while the update was still registering its lists.
    bool m_failed = false;
};

}  // namespace hall
