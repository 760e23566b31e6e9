#pragma once

#include <string>

namespace hall {

// The update flow's steps that the game manager starts; handed to it at registration
// (GameManager::SetUpdateSteps). Without them a step is logged and skipped, so only
// development mode (Const.DebugMode) starts the scripts.
class IUpdateSteps {
  public:
    virtual ~IUpdateSteps() = default;
    // ResourceUnpacker.CheckExtractResource; ends, now or after unpacking, in
    // GameManager.OnResourcesReady.
    virtual void CheckExtractResource() = 0;
    // VersionChecker.Check; ends in ReloadAndInitialize, or after a download in OnUpdateFinished.
    virtual void CheckVersion() = 0;
    // ChildGameInstaller.Install(filelist).
    virtual void InstallChildGame(const std::string& filelist) = 0;
};

}  // namespace hall
