/*
 * Loads scenes through the engine and checks which objects and scenes are left. A scene is a
 * builder callback, either registered under a build index or carried by a SceneSource, and the
 * callback creates the scene's objects. LoadScene finishes before it returns when called outside a
 * frame, while LoadSceneAsync returns an operation that completes during the next RunFrame.
 * GameObject::Create and Find take no engine, so each test makes its Engine first.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

using namespace hall::engine;

namespace {

TEST(SceneTest, SingleLoadReplacesScenesButKeepsKeptObjects) {
    PlatformLog::SetEchoToStderr(false);
    Engine engine;
    engine.RegisterBuildScene(0, "First", [](Scene&) {
        GameObject::Create("Main");
        GameObject::Create("Other");
    });
    engine.RegisterBuildScene(1, "Second", [](Scene&) { GameObject::Create("Login"); });
    ASSERT_TRUE(engine.LoadScene(0));
    GameObject* main = GameObject::Find("Main");
    ASSERT_NE(main, nullptr);
    // Moves the object out of scene First into the engine's own scene for kept objects, so the
    // Single load below destroys "Other" but not "Main".
    DontDestroyOnLoad(main);
    EXPECT_EQ(main->scene(), engine.DontDestroyScene());

    engine.RunFrame();
    ASSERT_TRUE(engine.LoadScene(1));  // outside a frame: at once
    EXPECT_NE(GameObject::Find("Main"), nullptr);
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
    ASSERT_NE(GameObject::Find("Login"), nullptr);
    EXPECT_EQ(engine.ActiveScene()->name(), "Second");
}

TEST(SceneTest, AsyncAndAdditiveLoadsCompleteAtTheEndOfTheFrame) {
    PlatformLog::SetEchoToStderr(false);
    Engine engine;
    engine.RegisterBuildScene(0, "First", [](Scene&) { GameObject::Create("A"); });
    engine.LoadScene(0);
    // The source brings its own builder, so it loads without a RegisterBuildScene call.
    SceneSource extra{"Extra", "bundle/extra", -1, [](Scene&) { GameObject::Create("B"); }};
    auto op = engine.LoadSceneAsync(extra, LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone());
    bool called = false;
    // Registered while the load is still pending; the callback runs inside RunFrame and sees the
    // final result.
    op->OnCompleted([&](AsyncOperation& o) { called = o.succeeded(); });
    engine.RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(called);
    EXPECT_NE(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("B"), nullptr);
    // An additive load adds its scene beside the first one and does not make it the active scene.
    EXPECT_EQ(engine.ActiveScene()->name(), "First");
    EXPECT_EQ(engine.LoadedScenes().size(), 2u);
}

TEST(SceneTest, UnknownIndexAndFailingBuilderAreReported) {
    PlatformLog::SetEchoToStderr(false);
    LogCapture log;
    Engine engine;
    EXPECT_FALSE(engine.LoadScene(5));
    EXPECT_TRUE(log.Contains("not part of the build"));
    // An exception from the builder does not leave RunFrame. The operation ends as done but not
    // succeeded, and the exception's text goes to the log.
    auto op =
        engine.LoadSceneAsync(SceneSource{"Bad", "", -1, [](Scene&) { throw std::runtime_error("broken"); }},
                              LoadSceneMode::Single);
    engine.RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_TRUE(log.Contains("Loading scene Bad failed: broken"));
}

}  // namespace
