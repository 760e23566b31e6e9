/*
 * Connects the update classes with the rest of the program in both directions. RegisterUpdate adds
 * the Lua binding and the component types, then hands GameManager the callbacks that start
 * unpacking, the version check and the child-game install. In return, UpdateFlow gets callbacks
 * that lead back to GameManager's own steps. Both sets look up their target when they are called,
 * so neither side has to exist yet while they are being registered.
 */
#include "update/UpdateManagers.h"

#include "core/GameDebug.h"
#include "core/Singletons.h"
#include "engine/assets/ComponentFactory.h"
#include "lua/Registry.h"
#include "luahost/GameManager.h"
#include "luahost/LuaHelper.h"
#include "update/ChildGameInstaller.h"
#include "update/ConfigLoader.h"
#include "update/LoadScene.h"
#include "update/ResourceUnpacker.h"
#include "update/ThreadManager.h"
#include "update/UpdateFlow.h"
#include "update/VersionChecker.h"

namespace hall {

namespace {

// The way back into the start-up: the registered game manager's step, when there is one.
std::function<void()> GameManagerStep(void (GameManager::*step)(), const char* name) {
    // The manager is looked up at each call, so the step can be bound before one is registered.
    // name is held as a bare pointer and must outlive the callback; the string literals passed
    // below do.
    return [step, name] {
        if (GameManager* game = LuaHelper::GetGameManager()) {
            (game->*step)();
            return;
        }
        // Without a manager the step is dropped after this log line; nothing keeps it for later.
        GameDebug::LogError(std::string("update flow: no game manager for ") + name, "Normal");
    };
}

}  // namespace

void RegisterUpdate() {
    lua::Registry::Add("update", &RegisterUpdateLua);
    // Nothing registers a thread manager at start-up; a scene or template that needs one
    // carries it.
    engine::ComponentFactory::Instance().Register<ThreadManager>("ThreadManager");
    // The loading scene's bundle carries the LoadScene with its four widgets.
    engine::ComponentFactory::Instance()
        .Register<LoadScene>("LoadScene")
        .Field("textValue", &LoadScene::textValue)
        .Field("tip", &LoadScene::tip)
        .Field("slider", &LoadScene::slider)
        .Field("againBtn", &LoadScene::againBtn)
        .Field("curStep", &LoadScene::curStep);
    engine::ComponentFactory::Instance().Register<ConfigLoader>("ConfigLoader");

    UpdateFlowSteps steps;
    steps.checkExtractResource = [] {
        ComponentSingleton<ResourceUnpacker>::Instance()->CheckExtractResource();
    };
    steps.checkVersion = [] { ComponentSingleton<VersionChecker>::Instance()->Check(); };
    steps.installChildGame = [](const std::string& filelist) {
        ComponentSingleton<ChildGameInstaller>::Instance()->Install(filelist);
    };
    GameManager::SetUpdateFlow(std::move(steps));
    update::UpdateFlow::checkResources = GameManagerStep(&GameManager::CheckResources, "CheckResources");
    update::UpdateFlow::onResourcesReady =
        GameManagerStep(&GameManager::OnResourcesReady, "OnResourcesReady");
    update::UpdateFlow::reloadAndInitialize =
        GameManagerStep(&GameManager::ReloadAndInitialize, "ReloadAndInitialize");
    update::UpdateFlow::onUpdateFinished =
        GameManagerStep(&GameManager::OnUpdateFinished, "OnUpdateFinished");
}

}  // namespace hall
