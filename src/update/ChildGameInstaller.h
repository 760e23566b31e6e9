#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "update/FlistLoader.h"

namespace hall {

// Installs one child game on demand: asks the update service for its list, fetches the list
// and its files with a loader in install mode and reports to the scripts through the message
// hub ("Install_Start", "Install_Progress", "Install_Success", "Install_Fail"). One install
// at a time: an Install while one runs is refused. A single-instance component
// (ComponentSingleton); main thread only.
class ChildGameInstaller : public engine::Component, public IFlistLoaderOwner {
  public:
    static constexpr double kRequestTimeoutSeconds = 3;

    const char* TypeName() const override { return "ChildGameInstaller"; }
    void Start() override;

    void Install(const std::string& flistName);
    bool IsInstalling() const { return m_installing; }

    void StartInstallDownload();
    void LoadFileProgress(float filePro);
    void LoadTotleProgress();
    void OnInstallSuccess();
    void OnInstallFail(int errorType);

    std::string flistName;
    std::shared_ptr<FlistLoader> loader;
    double totalRam = 0;
    double currentRam = 0;
    int totalCount = 0;
    int currentCount = 0;
    std::string dataPath;

  private:
    engine::Task Request();
    std::function<void(const std::string&)> FailsTheInstall(std::shared_ptr<FlistLoader> l, int errorType);
    void SendProgress(double done);

    void OnListReady(FlistLoader& l) override;
    void OnFileProgress(FlistLoader& l, float progress) override;
    void OnFileFinished(FlistLoader& l) override;
    void OnAllInPlace(FlistLoader& l) override;
    void OnListUnobtainable(FlistLoader& l) override;
    void OnFileUnobtainable(FlistLoader& l) override;
    void OnVerificationFailed(FlistLoader& l) override;
    bool IsCurrent(const FlistLoader& l) const { return loader.get() == &l && !l.IsCleared(); }

    bool m_installing = false;
};

}  // namespace hall
