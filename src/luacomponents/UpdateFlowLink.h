#pragma once

#include <string>

#include "luacomponents/UpdateSteps.h"
#include "update/StartUpSteps.h"

namespace hall {

// The two ways between the game manager and the update flow, here where both are seen: the
// update steps the game manager starts run on the update folder's singletons, and the
// start-up steps the update flow ends in run on the registered game manager (logged when
// there is none). RegisterLuaComponents hands one instance to both sides.
class UpdateFlowLink : public IUpdateSteps, public update::IStartUpSteps {
  public:
    void CheckExtractResource() override;
    void CheckVersion() override;
    void InstallChildGame(const std::string& filelist) override;

    void CheckResources() override;
    void OnResourcesReady() override;
    void ReloadAndInitialize() override;
    void OnUpdateFinished() override;
};

}  // namespace hall
