#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Base.h"
#include "engine/Task.h"
#include "luacomponents/FrameCallback.h"
#include "luacomponents/UpdateSteps.h"

namespace hall {

class LuaManager;
class ResourceManager;
class SceneManager;

// Carries the start-up: keeps "Main" alive, makes "GameComponent" (the HTTP front for Lua,
// the main-thread dispatcher and the HTTP pool with six workers) and loads the loading scene;
// then starts the scripts (CheckResources and the steps after it), restarts the shell on
// request and closes the connections and the VM when it goes. Lives on "Main" under the key
// "GameManager". Main thread only.
class GameManager : public Manager {
  public:
    static constexpr const char* kGameComponentName = "GameComponent";
    static constexpr int kHttpWorkerCount = 6;
    static constexpr int kFrameRate = 30;
    static constexpr const char* kLoadingScene = "login/scene/load";
    static constexpr const char* kLoginScene = "login/scene/login";
    // What the scripts get as the engine's version.
    static constexpr const char* kEngineVersion = "1.0";

    // Set when OnInitialize has run; a restart keeps it.
    static inline bool initialize = false;

    // Handed in by RegisterLuaComponents. Not owned; nullptr clears.
    static void SetUpdateSteps(IUpdateSteps* steps);
    static IUpdateSteps* UpdateSteps();

    const char* TypeName() const override { return "GameManager"; }

    // Invoked every frame / every GUI pass when set; scripts may assign Lua functions.
    std::shared_ptr<UpdateCallback> onUpdate;
    std::shared_ptr<GUICallback> onGUI;

    void Awake() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    void Init();
    void CheckResources();
    void OnResourcesReady();
    void ReloadAndInitialize();
    void OnUpdateFinished();
    void OnInstallChildGame(const std::string& filelist);
    void InitGameEnv();
    void OnInitialize();
    // Restarts the shell at the end of this frame (see docs/startup.md).
    void OnResetStart();

  private:
    void CreateGameComponent();
    engine::Task ResetStart();
    static void CloseConnections();
};

}  // namespace hall
