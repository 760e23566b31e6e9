/*
 * Wires this folder into the rest of the program without building any manager itself.
 * RegisterLuaComponents stores creation functions for the start-up command, registers the
 * behaviour component and the Lua bindings, and hands one shared link object to both the game
 * manager and the update flow. Overlay steps arrive later through the slots receiver, which looks
 * up the current game manager at each call.
 */
#include "luacomponents/LuaComponents.h"

#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "diagnostics/DiagnosticsSlots.h"
#include "engine/assets/ComponentFactory.h"
#include "lua/Registry.h"
#include "luacomponents/GameManager.h"
#include "luacomponents/LuaBehaviour.h"
#include "luacomponents/LuaHelper.h"
#include "luacomponents/PanelManager.h"
#include "luacomponents/SceneManager.h"
#include "luacomponents/UpdateFlowLink.h"
#include "update/UpdateFlow.h"

namespace hall {

namespace {

// The overlay's steps join the slots of whichever game manager is registered then.
class GameManagerSlots : public IDiagnosticsSlots {
  public:
    void Append(Step onUpdate, Step onGUI) override {
        GameManager* gm = LuaHelper::GetGameManager();
        if (!gm) {
            GameDebug::LogWarning("DiagnosticsSlots: there is no game manager for the overlay", "Normal");
            return;
        }
        // A slot is null until something is assigned to it. One that already exists is kept, so
        // the overlay's step joins the entries the scripts added.
        if (!gm->onUpdate) gm->onUpdate = std::make_shared<UpdateCallback>();
        if (!gm->onGUI) gm->onGUI = std::make_shared<GUICallback>();
        gm->onUpdate->Add(std::move(onUpdate));
        gm->onGUI->Add(std::move(onGUI));
    }
};

}  // namespace

void RegisterLuaComponents() {
    // Static because their addresses are handed out below and must stay valid after this function
    // returns.
    static UpdateFlowLink updateFlow;
    static GameManagerSlots overlaySlots;
    StartUpCommand::RegisterManager(
        ManagerKeys::Scene, [] { AppFacade::Instance().AddManager<SceneManager>(ManagerKeys::Scene); });
    StartUpCommand::RegisterManager(
        ManagerKeys::Panel, [] { AppFacade::Instance().AddManager<PanelManager>(ManagerKeys::Panel); });
    StartUpCommand::RegisterManager(ManagerKeys::Game,
                                    [] { AppFacade::Instance().AddManager<GameManager>(ManagerKeys::Game); });

    engine::ComponentFactory::Instance()
        .Register<LuaBehaviour>("LuaBehaviour")
        .Field("luaScript", &LuaBehaviour::luaScript);

    lua::Registry::Add("luacomponents", &RegisterLuaComponentsLua);
    GameManager::SetUpdateSteps(&updateFlow);
    update::UpdateFlow::SetStartUpSteps(&updateFlow);

    DiagnosticsSlots::SetReceiver(&overlaySlots);
}

}  // namespace hall
