#include "luacomponents/UpdateFlowLink.h"

#include "core/GameDebug.h"
#include "core/Singletons.h"
#include "luacomponents/GameManager.h"
#include "luacomponents/LuaHelper.h"
#include "update/ChildGameInstaller.h"
#include "update/ResourceUnpacker.h"
#include "update/VersionChecker.h"

namespace hall {

namespace {

void GameManagerStep(void (GameManager::*step)(), const char* name) {
    if (GameManager* game = LuaHelper::GetGameManager()) {
        (game->*step)();
        return;
    }
    GameDebug::LogError(std::string("update flow: no game manager for ") + name, "Normal");
}

}  // namespace

void UpdateFlowLink::CheckExtractResource() {
    ComponentSingleton<ResourceUnpacker>::Instance()->CheckExtractResource();
}

void UpdateFlowLink::CheckVersion() {
    ComponentSingleton<VersionChecker>::Instance()->Check();
}

void UpdateFlowLink::InstallChildGame(const std::string& filelist) {
    ComponentSingleton<ChildGameInstaller>::Instance()->Install(filelist);
}

void UpdateFlowLink::CheckResources() {
    GameManagerStep(&GameManager::CheckResources, "CheckResources");
}

void UpdateFlowLink::OnResourcesReady() {
    GameManagerStep(&GameManager::OnResourcesReady, "OnResourcesReady");
}

void UpdateFlowLink::ReloadAndInitialize() {
    GameManagerStep(&GameManager::ReloadAndInitialize, "ReloadAndInitialize");
}

void UpdateFlowLink::OnUpdateFinished() {
    GameManagerStep(&GameManager::OnUpdateFinished, "OnUpdateFinished");
}

}  // namespace hall
