#pragma once

namespace hall::update {

// The start-up steps the update flow ends in: the game manager's, which sits above this
// folder. Whatever sees both implements them and hands them down (UpdateFlow::SetStartUpSteps).
class IStartUpSteps {
  public:
    virtual ~IStartUpSteps() = default;
    // The loading scene's configuration step has ended.
    virtual void CheckResources() = 0;
    // The data directory is complete (after the first-run unpack).
    virtual void OnResourcesReady() = 0;
    // The version check found nothing to update.
    virtual void ReloadAndInitialize() = 0;
    // Every list of an update is in place.
    virtual void OnUpdateFinished() = 0;
};

}  // namespace hall::update
