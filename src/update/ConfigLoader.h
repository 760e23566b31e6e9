#pragma once

#include "engine/Component.h"
#include "engine/Task.h"
#include "update/UpdateSignal.h"

namespace hall {

// The loading scene's configuration step: reads the persistent client state into
// Const.isCheck, then reports progress for about half a second; the loading scene ends it
// (Complete), which hands the start-up on to the game manager's CheckResources.
// A single-instance component (ComponentSingleton); main thread only.
class ConfigLoader : public engine::Component {
  public:
    static constexpr double kStepSeconds = 0.05;
    static constexpr float kStepProgress = 0.1f;

    const char* TypeName() const override { return "ConfigLoader"; }
    void Start() override;

    void StartLoadConfig();
    // False when the persistent "ClientState" is "true": the client then checks versions.
    static bool GetClientState();
    void Complete();

    // (progress value) of the configuration step.
    update::Signal<float> loadConfig;

    float pregressValue = 0;
    bool stop = false;
    bool ischeck = false;

  private:
    engine::Task LoadConfig();
};

}  // namespace hall
