#include "luahost/LuaComponentManagers.h"

#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "diagnostics/DiagnosticsSlots.h"
#include "engine/assets/ComponentFactory.h"
#include "lua/Registry.h"
#include "luahost/FindManager.h"
#include "luahost/GameManager.h"
#include "luahost/LuaBehaviour.h"
#include "luahost/LuaHelper.h"
#include "luahost/PanelManager.h"
#include "luahost/SceneManager.h"
#include "net/Http_lua.h"

namespace hall {

GameManager* LuaHelper::GetGameManager() {
    return FindManager<GameManager>(ManagerKeys::Game);
}

SceneManager* LuaHelper::GetSceneManager() {
    return FindManager<SceneManager>(ManagerKeys::Scene);
}

PanelManager* LuaHelper::GetPanelManager() {
    return FindManager<PanelManager>(ManagerKeys::Panel);
}

void RegisterLuaHostComponentManagers() {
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
    RegisterHttpLua();

    // The overlay's steps join the slots of whichever game manager is registered then.
    DiagnosticsSlots::SetReceiver([](DiagnosticsSlots::Step onUpdate, DiagnosticsSlots::Step onGUI) {
        GameManager* gm = LuaHelper::GetGameManager();
        if (!gm) {
            GameDebug::LogWarning("DiagnosticsSlots: there is no game manager for the overlay", "Normal");
            return;
        }
        if (!gm->onUpdate) gm->onUpdate = std::make_shared<UpdateCallback>();
        if (!gm->onGUI) gm->onGUI = std::make_shared<GUICallback>();
        gm->onUpdate->Add(std::move(onUpdate));
        gm->onGUI->Add(std::move(onGUI));
    });
}

}  // namespace hall
