// Who owns tweens and what happens to them: destroyed targets, kills from callbacks, handles
// of discarded or recycled tweens, the engine's own scene object.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine_tween/TweenTestSupport.h"

using namespace hall::engine;
using hall::engine::testing::TweenTest;

namespace {

using LifetimeTest = TweenTest;

TEST_F(LifetimeTest, ATweenOfADestroyedObjectIsKilledWithoutTouchingIt) {
    for (bool safeMode : {true, false}) {
        // Set up again for each pass, since only the safe mode flag differs: the tween is killed
        // either way, but the destroyed target is logged only with safe mode off.
        TweenManager::Init(false, safeMode, TweenLogLevel::Default);
        LogCapture log;
        GameObject* go = GameObject::Create("mover");
        bool killed = false;
        TweenHandle h = TransformTweens::Move(*go->transform(), {10, 0, 0}, 1, TweenSpace::World)
                            .OnKill([&] { killed = true; })
                            .Handle();
        Begin();
        Seconds(0.5);
        // The object goes away between two frames, halfway through the move, while the tween still
        // refers to its transform.
        DestroyImmediate(go);
        Seconds(0.1);
        EXPECT_TRUE(killed);
        EXPECT_EQ(h.Get(), nullptr);
        EXPECT_EQ(log.Contains("target was destroyed"), !safeMode);
    }
}

TEST_F(LifetimeTest, CallbacksMayKillAndMakeTweens) {
    float a = 0, b = 0, c = 0;
    TweenHandle hb = FloatTween(b, 10, 2).SetEase(Ease::Linear).Handle();
    // Runs inside the update, so the manager has to cope with one tween being killed and another
    // added while it is working through them.
    FloatTween(a, 10, 0.5f).OnComplete([&] {
        if (Tween* t = hb.Get()) t->Kill();
        FloatTween(c, 10, 1).SetEase(Ease::Linear);
    });
    Begin();
    Seconds(0.5);
    // Recorded rather than computed, so the test doesn't depend on whether b still moved in this
    // frame before the kill.
    const float bAtKill = b;
    EXPECT_EQ(c, 0);  // shown at its start in the frame it was made in
    Seconds(0.5);
    EXPECT_EQ(b, bAtKill);
    EXPECT_NEAR(c, 5, 1e-4f);
}

TEST_F(LifetimeTest, AKilledTweensHandleNeverReachesItsRecycledStorage) {
    // The first argument turns recycling on, which the fixture leaves off.
    TweenManager::Init(true, true, TweenLogLevel::Default);
    float a = 0, b = 0;
    TweenHandle old = FloatTween(a, 10, 1).Handle();
    Begin();
    old.Get()->Kill();
    EXPECT_EQ(old.Get(), nullptr);
    Seconds(1.0 / 30);  // the update discards it into the pool
    EXPECT_EQ(TweenManager::Instance().PooledCount(), 1u);
    // The pool count falls from 1 to 0, so this tween took over the killed one's storage. The old
    // handle must stay null even though a live tween is there again.
    TweenHandle fresh = FloatTween(b, 10, 1).Handle();
    EXPECT_EQ(TweenManager::Instance().PooledCount(), 0u);
    EXPECT_EQ(old.Get(), nullptr);
    ASSERT_NE(fresh.Get(), nullptr);
    EXPECT_FALSE(fresh.Get()->HasStarted());  // recycled storage starts blank
    Begin();
    Seconds(0.5);
    EXPECT_GT(b, 0);
}

TEST_F(LifetimeTest, DiscardingATweenLetsGoOfItsCallbacks) {
    auto token = std::make_shared<int>(0);
    float value = 0;
    // The lambda holds its own copy of the token, so the count is 2 for as long as the callback
    // exists and drops to 1 when it is destroyed.
    FloatTween(value, 1, 1).OnComplete([token] {});
    TweenManager::Instance().KillAll();
    EXPECT_EQ(token.use_count(), 2);  // still held until the next update discards it
    Begin();
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(LifetimeTest, TheEnginesObjectOutlivesSceneChanges) {
    engine.RegisterBuildScene(0, "First", [](Scene&) { GameObject::Create("scenery"); });
    engine.LoadScene(0);
    float value = 0;
    FloatTween(value, 10, 1).SetEase(Ease::Linear);
    GameObject* own = TweenManager::EngineObject();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetName(), TweenManager::kObjectName);
    Begin();
    // The scene is loaded again while the tween runs. Reaching 5 after 0.5 s shows that the tween
    // goes on and loses no time.
    engine.LoadScene(0);
    Seconds(0.5);
    EXPECT_EQ(TweenManager::EngineObject(), own);
    EXPECT_NEAR(value, 5, 1e-4f);
}

TEST_F(LifetimeTest, ClearWithDestroyRemovesTheObjectAndTheNextTweenMakesANewOne) {
    float a = 0, b = 0;
    bool killed = false;
    FloatTween(a, 10, 1).OnKill([&] { killed = true; });
    // A weak reference can still be tested after the object is destroyed, which a plain pointer
    // could not.
    WeakRef<GameObject> first = TweenManager::EngineObject();
    // Takes effect at once here, because no update is running: the kill callback has run and the
    // object is gone when the call returns.
    TweenManager::Instance().Clear(true);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(first);
    FloatTween(b, 10, 1).SetEase(Ease::Linear);
    EXPECT_NE(TweenManager::EngineObject(), nullptr);
    Begin();
    Seconds(0.5);
    EXPECT_NEAR(b, 5, 1e-4f);
}

TEST_F(LifetimeTest, ClearFromACallbackWaitsForTheUpdateToFinish) {
    float a = 0, b = 0;
    // Called from within the update, so the clearing is put off until the frame's end. The
    // unfinished b is killed with the rest.
    FloatTween(a, 10, 0.5f).OnComplete([] { TweenManager::Instance().Clear(true); });
    TweenHandle hb = FloatTween(b, 10, 1).Handle();
    WeakRef<GameObject> first = TweenManager::EngineObject();
    Begin();
    Seconds(0.5);
    EXPECT_FALSE(first);  // gone at the end of that frame
    EXPECT_EQ(hb.Get(), nullptr);
    EXPECT_EQ(a, 10);
}

TEST_F(LifetimeTest, CompletingOutsideAFrameMayClearEverything) {
    float a = 0;
    TweenHandle h = FloatTween(a, 10, 1).OnComplete([] { TweenManager::Instance().Clear(true); }).Handle();
    Begin();
    // The value is set to its end before the callback runs, and the callback then removes the
    // whole manager while Complete is still on the stack.
    h.Get()->Complete();
    EXPECT_EQ(a, 10);
    // Existing only looks, whereas Instance would make a new manager and defeat the check.
    EXPECT_EQ(TweenManager::Existing(), nullptr);
}

TEST_F(LifetimeTest, TheEngineGoingAwayKillsItsTweens) {
    // Declared outside the block because the kill callback writes it while the inner engine is
    // being destroyed.
    bool killed = false;
    {
        Engine inner;
        float value = 0;
        TweenManager::Instance()
            .To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 1)
            .OnKill([&] { killed = true; });
        inner.RunFrame();
    }
    EXPECT_TRUE(killed);
    EXPECT_EQ(TweenManager::Existing(), nullptr);
}

}  // namespace
