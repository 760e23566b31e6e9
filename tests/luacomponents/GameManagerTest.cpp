// The game manager's start-up steps on the sample content, in development mode and through
// the update-flow steps that the update folder installs.
#include "core/MainThreadDispatcher.h"
#include "diagnostics/DiagnosticsSlots.h"
#include "luacomponents/ComponentsFixture.h"
#include "net/HttpRequestPool.h"
#include "net/HttpWorker.h"
#include "net/LuaHttpMediator.h"
#include "platform/CrossPlatformInterface.h"

namespace hall {
namespace {

using testing::ComponentsFixture;

// Takes a whole shell through start-up and checks the game manager's state at each stop.
// StartShell ends at the open loading scene with Lua not yet started; StartScripts goes on through
// CheckResources to the login scene. With Const::DebugMode off, CheckResources hands over to the
// installed update steps instead. The mode, the check flag and the steps pointer are static state,
// so a test sets them before the call that reads them.
class GameManagerTest : public ComponentsFixture {};

TEST_F(GameManagerTest, InitialisationMakesTheGameComponentAndOpensTheLoadingScene) {
    struct Bridge : CrossPlatform {
        std::string OnAchivePlatformVersion() override { return "3.2.1"; }
    };
    // The bridge has to be in place before StartShell, since its string is expected in
    // Const::rootVer once the loading scene is open.
    CrossPlatformInterface::Instance().SetCrossPlatForm(std::make_shared<Bridge>());
    StartShell();
    // The interface is a process-wide singleton, so the bridge is taken out again; otherwise later
    // tests would start up with it.
    CrossPlatformInterface::Instance().SetCrossPlatForm(nullptr);

    EXPECT_EQ(Const::rootVer, "3.2.1");
    EXPECT_EQ(engine->screen().sleepTimeout, -1);
    EXPECT_EQ(engine->application().targetFrameRate, 30);
    engine::GameObject* main = engine::GameObject::Find("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->scene(), engine->DontDestroyScene()) << "Main is kept across scene changes";
    EXPECT_EQ(Game()->gameObject(), main);

    engine::GameObject* component = engine::GameObject::Find("GameComponent");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->scene(), engine->DontDestroyScene());
    EXPECT_EQ(LuaHttpMediator::Instance()->gameObject(), component);
    EXPECT_EQ(MainThreadDispatcher::Current()->gameObject(), component);
    auto* pool = component->GetComponent<HttpRequestPool>();
    ASSERT_NE(pool, nullptr);
    auto workers = component->GetComponents<HttpWorker>();
    ASSERT_EQ(workers.size(), 6u);
    // Both sizes are asserted because the loop below indexes the pool's list by the worker count.
    ASSERT_EQ(pool->mGameHttpList.size(), 6u);
    for (size_t i = 0; i < workers.size(); ++i)
        EXPECT_EQ(pool->mGameHttpList[i].Get(), workers[i]) << "in order";

    EXPECT_EQ(Scenes()->CurSceneName(), "login/scene/load");
    EXPECT_EQ(Resources()->m_BaseDownloadingURL, BundleDir().string() + "/") << "the package content";
    EXPECT_FALSE(GameManager::initialize);
    EXPECT_EQ(Lua()->Looper(), nullptr) << "no script runs before CheckResources";
}

TEST_F(GameManagerTest, DevelopmentModeStartsLuaAndTheScriptsAndOpensTheLoginScene) {
    StartScripts();
    EXPECT_TRUE(log->Contains("sample: Main started"));
    EXPECT_NE(Lua()->Looper(), nullptr);
    EXPECT_EQ(LuaText("init.env.engineVersion"), GameManager::kEngineVersion);
    // Each flag goes through tostring because table.concat raises an error on booleans.
    EXPECT_EQ(LuaText("table.concat({tostring(init.env.flags[1]), tostring(init.env.flags[2]), "
                      "tostring(init.env.flags[3]), tostring(init.env.flags[4])}, ',')"),
              "false,false,true,false");
    EXPECT_EQ(LuaText("init.started"), "true");
    EXPECT_EQ(LuaText("type(HallClient)"), "table") << "declare ran";
    EXPECT_EQ(Scenes()->CurSceneName(), "login/scene/login");
    EXPECT_TRUE(GameManager::initialize);
    EXPECT_EQ(LuaText("LuaHelper.GetGameManager() == LuaHelper.GetGameManager()"), "true");
    EXPECT_EQ(LuaText("LuaHelper.GetSceneManager():CurSceneName()"), "login/scene/login");
}

TEST_F(GameManagerTest, UpdateFinishedReloadsLikeReloadAndInitialize) {
    StartScripts();
    for (const char* step : {"OnUpdateFinished", "ReloadAndInitialize"}) {
        SCOPED_TRACE(step);
        // Cleared first, so the "true" read after the call can only come from scripts that the
        // step has run again. The log count is taken relative to inits for the same reason: the
        // second pass still sees the lines of the first.
        DoLua("init.started = false");
        size_t inits = log->Count("sample: InitEnv");
        DoLua(std::string("LuaHelper.GetGameManager():") + step + "()");
        EXPECT_EQ(LuaText("init.started"), "true");
        EXPECT_EQ(log->Count("sample: InitEnv"), inits + 1);
        // No frame has run since the call, so this sees the moment between clearing the bundles
        // and loading them again.
        EXPECT_EQ(Resources()->m_LoadedAssetBundles.count("login/scene/login"), 0u)
            << "the bundles were cleared";
        // The login scene was already open before the step, so waiting for the scene alone could
        // succeed on the old one. The bundle coming back shows that a new load took place.
        ASSERT_TRUE(
            RunUntil([&] { return Resources()->m_LoadedAssetBundles.count("login/scene/login") == 1; }));
        ASSERT_TRUE(RunUntil([&] { return SceneIsOpen("login"); }));
    }
}

TEST_F(GameManagerTest, OutsideDevelopmentModeTheUpdateFlowStepsRun) {
    // Records the steps by name instead of doing them, so one comparison checks both their order
    // and that none ran twice.
    struct Recording : IUpdateSteps {
        std::vector<std::string> steps;
        void CheckExtractResource() override { steps.push_back("unpack"); }
        void CheckVersion() override { steps.push_back("check"); }
        void InstallChildGame(const std::string& list) override { steps.push_back("install " + list); }
    } updateSteps;
    const auto& steps = updateSteps.steps;
    // The manager is given the address of a local object, so the pointer must be reset before this
    // test returns.
    GameManager::SetUpdateSteps(&updateSteps);
    StartShell();
    // The mode is switched only after the shell is up, because CheckResources is the call that has
    // to branch on it: on, it starts the scripts; off, it asks for the unpack step and leaves Lua
    // down.
    Const::DebugMode = false;
    Game()->CheckResources();
    EXPECT_EQ(steps, (std::vector<std::string>{"unpack"}));
    EXPECT_EQ(Lua()->Looper(), nullptr);

    // Version check wanted: the base URL is decided again, then the check runs. Lua starts
    // first, from the data directory's scripts.
    Const::isCheck = false;
    // The fixture sets root/data as the persistent data path. The scripts must lie there before
    // OnResourcesReady, which starts Lua within the call itself: the looper is expected without a
    // frame in between.
    ScrambleTree(SourceDir() / "content/sample/lua", root / "data/lua");
    Game()->OnResourcesReady();
    EXPECT_EQ(steps, (std::vector<std::string>{"unpack", "check"}));
    EXPECT_NE(Lua()->Looper(), nullptr);
    // The recorded check does nothing more, so start-up stops here and the flag stays false.
    EXPECT_FALSE(GameManager::initialize);

    DoLua("LuaHelper.GetGameManager():OnInstallChildGame('niuniuflist')");
    EXPECT_EQ(steps.back(), "install niuniuflist");

    GameManager::SetUpdateSteps(nullptr);
    // With no steps installed the call has to end in a log line instead of going through the null
    // pointer.
    Game()->OnInstallChildGame("x");
    EXPECT_TRUE(log->Contains("GameManager.OnInstallChildGame: there is no child-game installer"));
}

TEST_F(GameManagerTest, WithoutTheUpdateFlowOnlyDevelopmentModeStarts) {
    GameManager::SetUpdateSteps(nullptr);
    StartShell();
    Const::DebugMode = false;
    // Neither way forward is open here, with development mode off and no steps installed, so the
    // call logs and returns without starting Lua.
    Game()->CheckResources();
    EXPECT_TRUE(log->Contains("GameManager.CheckResources: there is no first-run unpack"));
    EXPECT_EQ(Lua()->Looper(), nullptr);
}

TEST_F(GameManagerTest, TheSlotsCallShellStepsAndLuaFunctionsEveryFrameAndGuiPass) {
    StartScripts();
    int consoleFrames = 0, consoleGui = 0;
    ASSERT_TRUE(DiagnosticsSlots::Append([&] { ++consoleFrames; }, [&] { ++consoleGui; }));
    engine->RunFrames(3);
    // Three frames give three calls of each callback, which fixes the rate at one GUI pass per
    // frame.
    EXPECT_EQ(consoleFrames, 3);
    EXPECT_EQ(consoleGui, 3);

    // Assigning a function replaces the slot (as a delegate assignment does); a callback
    // object collects several.
    DoLua(R"(
        ticks, draws = 0, 0
        local gm = LuaHelper.GetGameManager()
        gm.onUpdate = function() ticks = ticks + 1 end
        local gui = GUICallback(function() draws = draws + 1 end)
        gui:Add(function() draws = draws + 10 end)
        gm.onGUI = gui)");
    engine->RunFrames(2);
    // Over two frames onUpdate adds 1 each time, giving 2, and the two collected GUI functions add
    // 1 + 10 each time, giving 22. The console's frame counter stays at 3 because the assignment
    // dropped its callback.
    EXPECT_EQ(LuaText("ticks"), "2");
    EXPECT_EQ(LuaText("draws"), "22");
    EXPECT_EQ(consoleFrames, 3);
    EXPECT_EQ(LuaText("LuaHelper.GetGameManager().onGUI.Count"), "2");

    DoLua("LuaHelper.GetGameManager().onUpdate = nil");
    // Only onUpdate was emptied; onGUI still runs in this frame and takes draws from 22 to 33.
    engine->RunFrames(1);
    EXPECT_EQ(LuaText("ticks"), "2");

    // A Lua error in a slot is an error of that frame; the next frame runs.
    DoLua("LuaHelper.GetGameManager().onUpdate = UpdateCallback(function() error('slot fault') end)");
    int errors = engine->CallbackErrorCount();
    engine->RunFrames(2);
    EXPECT_EQ(engine->CallbackErrorCount(), errors + 2);
    // The failing onUpdate does not keep onGUI from running: 33 plus two more frames of 11 is 55.
    EXPECT_EQ(LuaText("draws"), "55");
}

TEST_F(GameManagerTest, DestroyingTheRootClosesTheVm) {
    StartScripts();
    lua::State* state = Lua()->Lua();
    ASSERT_TRUE(state && state->IsOpen());
    // The state pointer cannot be used once the manager is gone, so a weak reference to the core
    // is kept to ask about the VM afterwards.
    std::weak_ptr<lua::VmCore> core = state->Core();
    engine::Destroy(engine::GameObject::Find("Main"));
    engine->RunFrame();
    // Either outcome will do: the core is freed, or something still holds it but it is closed. The
    // lock is only reached when the core has not expired.
    EXPECT_TRUE(core.expired() || !core.lock()->IsOpen());
    EXPECT_TRUE(log->Contains("GameManager was destroyed"));
}

}  // namespace
}  // namespace hall
