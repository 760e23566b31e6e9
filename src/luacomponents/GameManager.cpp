/*
 * Drives startup and shutdown of the shell. Init sets up the engine and the network components,
 * then shows the loading scene from the resource manager's callback. CheckResources and
 * OnResourcesReady either hand over to the installed update steps or go straight to
 * ReloadAndInitialize, which OnUpdateFinished also enters. That resets the resources and ends in
 * OnInitialize, where the Lua side starts and the login scene opens. A step that lacks a manager
 * it needs logs the fact and stops there.
 */
#include "luacomponents/GameManager.h"

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/MainThreadDispatcher.h"
#include "core/ManagerKeys.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "luacomponents/SceneManager.h"
#include "luahost/FindManager.h"
#include "luahost/LuaManager.h"
#include "net/HallProtocol.h"
#include "net/HttpRequestPool.h"
#include "net/HttpWorker.h"
#include "net/LuaHttpMediator.h"
#include "net/RoomProtocol.h"
#include "platform/CrossPlatformInterface.h"
#include "resources/ResourceManager.h"

namespace hall {

namespace {

// Shared by the whole process and not owned: whoever installs the steps must keep them alive while
// they are set. Null until then, so each use checks it.
IUpdateSteps* g_updateSteps = nullptr;

// The scene manager (not among the cached accessors of Base); it may be absent.
SceneManager* Scenes() {
    return FindManager<SceneManager>(ManagerKeys::Scene);
}

// Returns void so that a caller can log and leave in one statement, as in return Missing(...).
void Missing(const char* step, const char* what) {
    GameDebug::LogError(std::string("GameManager.") + step + ": there is no " + what, "Normal");
}

}  // namespace

void GameManager::SetUpdateSteps(IUpdateSteps* steps) {
    g_updateSteps = steps;
}

IUpdateSteps* GameManager::UpdateSteps() {
    return g_updateSteps;
}

void GameManager::Awake() {
    Init();
}

void GameManager::Init() {
    engine::DontDestroyOnLoad(gameObject());
    engine::Engine& engine = engine::Engine::Current();
    engine.screen().sleepTimeout = -1;  // never sleep
    engine.application().targetFrameRate = kFrameRate;
    if (auto platform = CrossPlatformInterface::platform())
        Const::rootVer = platform->OnAchivePlatformVersion();
    // Done before the resource manager check, so the network components exist even when Init stops
    // there.
    CreateGameComponent();
    auto* rm = ResManager();
    if (!rm) return Missing("Init", "resource manager");
    // The callback captures nothing and looks up the scene manager when it runs, so it does not
    // depend on this object still existing.
    rm->Initialize(false, [] {
        if (SceneManager* scenes = Scenes()) scenes->CreateScene(kLoadingScene, 0);
    });
}

void GameManager::CreateGameComponent() {
    engine::GameObject* go = engine::GameObject::Create(kGameComponentName);
    // Keeps the object, and with it the dispatcher and the HTTP workers, across scene changes.
    engine::DontDestroyOnLoad(go);
    go->AddComponent<LuaHttpMediator>();
    go->AddComponent<MainThreadDispatcher>();
    auto* pool = go->AddComponent<HttpRequestPool>();
    for (int i = 0; i < kHttpWorkerCount; ++i)
        pool->mGameHttpList.emplace_back(go->AddComponent<HttpWorker>());
}

void GameManager::Update() {
    // Invokes a copy of the slot, so a handler that assigns onUpdate does not swap the one being
    // run. An empty slot is skipped.
    if (auto slot = onUpdate) slot->Invoke();
}

void GameManager::OnGUI() {
    if (auto slot = onGUI) slot->Invoke();
}

void GameManager::CheckResources() {
    // Debug mode starts Lua and initialises directly, with neither the extraction nor the version
    // check.
    if (Const::DebugMode) {
        auto* lua = LuaManager();
        if (!lua) return Missing("CheckResources", "Lua manager");
        lua->InitStart();
        ReloadAndInitialize();
        return;
    }
    if (!g_updateSteps) return Missing("CheckResources", "first-run unpack in this build");
    g_updateSteps->CheckExtractResource();
}

void GameManager::OnResourcesReady() {
    Const::InitFlistFile();
    Const::GetChildFlists();
    auto* lua = LuaManager();
    if (!lua) return Missing("OnResourcesReady", "Lua manager");
    lua->InitStart();
    // A true isCheck means that the version check is skipped, not that one is wanted.
    if (Const::isCheck) {
        // Said without --debug too: a deployment that forgot the setting checks nothing.
        engine::PlatformLog::Info("version check skipped: ClientState is not true");
        ReloadAndInitialize();
        return;
    }
    auto* rm = ResManager();
    if (!rm) return Missing("OnResourcesReady", "resource manager");
    // Only the version check path gets here, so the base URL is not set up when the check is
    // skipped.
    rm->InitBaseUrl();
    if (!g_updateSteps) return Missing("OnResourcesReady", "version check in this build");
    g_updateSteps->CheckVersion();
}

void GameManager::ReloadAndInitialize() {
    auto* rm = ResManager();
    if (!rm) return Missing("ReloadAndInitialize", "resource manager");
    rm->ClearAll();
    // The callback may run after this manager is destroyed. The weak reference then gives null and
    // nothing happens.
    engine::WeakRef<GameManager> self = this;
    rm->Initialize(false, [self] {
        if (GameManager* manager = self.Get()) manager->OnInitialize();
    });
}

void GameManager::OnUpdateFinished() {
    ReloadAndInitialize();
}

void GameManager::OnInstallChildGame(const std::string& filelist) {
    if (!g_updateSteps) return Missing("OnInstallChildGame", "child-game installer in this build");
    g_updateSteps->InstallChildGame(filelist);
}

void GameManager::InitGameEnv() {
    Util::CallMethod("init", "InitEnv",
                     {lua::Value(kEngineVersion), lua::Value(false), lua::Value(false), lua::Value(true),
                      lua::Value(false)});
}

void GameManager::OnInitialize() {
    auto* lua = LuaManager();
    if (!lua) return Missing("OnInitialize", "Lua manager");
    // Order matters to the scripts: the declare file runs first, then InitEnv, then Init, and only
    // then is the login scene created.
    lua->DoFile("declare");
    InitGameEnv();
    Util::CallMethod("init", "Init", {});
    if (SceneManager* scenes = Scenes())
        scenes->CreateScene(kLoginScene, 0);
    else
        Missing("OnInitialize", "scene manager");
    // Set last, and also when the scene manager is absent; a missing Lua manager returns earlier
    // and leaves it unchanged.
    initialize = true;
}

void GameManager::CloseConnections() {
    HallProtocol::GetInstance().CloseHallConnect();
    RoomProtocol::GetInstance().CloseRoomConnect();
}

void GameManager::OnDestroy() {
    // The hall and room connections are closed while the Lua manager has not yet been told to
    // close.
    CloseConnections();
    if (auto* lua = LuaManager()) lua->Close();
    GameDebug::Log("GameManager was destroyed", "Normal");
}

}  // namespace hall
