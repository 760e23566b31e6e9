#pragma once

#include <functional>

#include "update/StartUpSteps.h"

namespace hall::testing {

// Start-up steps a test sets one by one; a step left unset does nothing. Hand it to
// update::UpdateFlow::SetStartUpSteps and clear that before it goes.
struct StartUpStepsStub : update::IStartUpSteps {
    std::function<void()> checkResources;
    std::function<void()> onResourcesReady;
    std::function<void()> reloadAndInitialize;
    std::function<void()> onUpdateFinished;

    void CheckResources() override { Run(checkResources); }
    void OnResourcesReady() override { Run(onResourcesReady); }
    void ReloadAndInitialize() override { Run(reloadAndInitialize); }
    void OnUpdateFinished() override { Run(onUpdateFinished); }

  private:
    static void Run(const std::function<void()>& step) {
        if (step) step();
    }
};

}  // namespace hall::testing
