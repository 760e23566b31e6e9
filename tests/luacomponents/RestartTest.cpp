// The restart: at the end of the frame everything goes but the tween engine's own object, and
// the first scene starts the shell anew.
#include <chrono>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/tween/TweenManager.h"
#include "halldev/HttpRouteServer.h"
#include "luacomponents/ComponentsFixture.h"
#include "net/LuaHttpMediator.h"

namespace hall {
namespace {

using testing::ComponentsFixture;

// Restarts a running shell and checks both sides of the cut: what must be gone after one frame,
// and that the first scene then builds managers and a VM that know nothing of the old run. Before
// the restart the test creates things that could leak through: a panel, hub listeners, loaded
// bundles and a request still waiting for its answer.
class RestartTest : public ComponentsFixture {};

TEST_F(RestartTest, EverythingStartsAnewFromTheFirstScene) {
    dev::HttpRouteServer server;
    // The server holds back its answer, so the request is still in flight when the restart comes.
    server.Hold("/notice");
    StartScripts();
    engine::GameObject* tweens = engine::TweenManager::Instance().gameObject();
    engine::GameObject* tweenChild = engine::GameObject::Create("TweenChild");
    // Shows that the tween object is kept together with what hangs below it.
    tweenChild->transform()->SetParent(tweens->transform());
    DoLua("LuaHelper.GetPanelManager():CreatePanel('LoginPanel', false, function() opened = true end)");
    ASSERT_TRUE(RunUntil([&] { return LuaText("opened") == "true"; }));
    DoLua("LuaHttpMediator.AddRequest('" + server.Url("/notice") + "', function() answered = true end)");
    // The request reaches the server outside the frame loop, so each round also sleeps; 5000
    // rounds allow at least five seconds.
    for (int i = 0; i < 5000 && server.RequestCount("/notice") == 0; ++i) {
        engine->RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.RequestCount("/notice"), 1);
    ASSERT_FALSE(CSFrameMessager::messageDic().empty()) << "the sample listens to the hub";

    GameManager* oldGame = Game();
    // Weak references can be asked after the restart whether their objects are gone; plain
    // pointers could not.
    std::vector<engine::WeakRef<engine::GameObject>> before;
    for (engine::GameObject* go : engine->AllObjects())
        if (go->activeInHierarchy() && go != tweens && go != tweenChild) before.emplace_back(go);
    ASSERT_GE(before.size(), 5u);

    DoLua("LuaHelper.GetGameManager():OnResetStart()");
    EXPECT_NE(Game(), nullptr) << "nothing happens before the end of the frame";
    engine->RunFrame();

    for (const auto& ref : before)
        EXPECT_FALSE(ref) << "an object outlived the restart";
    EXPECT_TRUE(engine::GameObject::Find("[Tweens]"));
    EXPECT_TRUE(engine::GameObject::Find("[Tweens]/TweenChild"));
    EXPECT_TRUE(CSFrameMessager::messageDic().empty());
    EXPECT_TRUE(engine::AssetStore::Current()->Bundles().empty());
    EXPECT_FALSE(AppFacade::HasInstance()) << "the facade was cleared";
    EXPECT_EQ(LuaHttpMediator::Instance(), nullptr);
    EXPECT_EQ(engine->ActiveScene()->name(), "Start");
    EXPECT_TRUE(engine::GameObject::Find("Main"));

    // The first scene's Main starts the shell again, with new managers and a new VM.
    ASSERT_TRUE(RunUntil([&] { return SceneIsOpen("load"); }));
    ASSERT_NE(Game(), nullptr);
    // The old manager is destroyed by now, so its pointer may only be compared, not followed.
    EXPECT_NE(Game(), oldGame);
    EXPECT_TRUE(LuaHttpMediator::Instance());
    EXPECT_EQ(Lua()->Looper(), nullptr);
    EXPECT_TRUE(GameManager::initialize) << "a restart keeps it";
    size_t mains = log->Count("sample: Main started");
    Game()->CheckResources();
    ASSERT_TRUE(RunUntil([&] { return SceneIsOpen("login"); }));
    EXPECT_EQ(log->Count("sample: Main started"), mains + 1);
    EXPECT_EQ(LuaText("opened"), "nil") << "a fresh VM";

    // The download of the old front ends without a call into anything of the old run.
    server.Release("/notice");
    // These frames give the released answer time to arrive; a callback that still ran in the new
    // VM would set `answered`.
    engine->RunFrames(30);
    EXPECT_EQ(LuaText("answered"), "nil");
    DoLua("LuaHelper.GetPanelManager():CreatePanel('LoginPanel', false, function() opened = true end)");
    ASSERT_TRUE(RunUntil([&] { return LuaText("opened") == "true"; }));
}

}  // namespace
}  // namespace hall
