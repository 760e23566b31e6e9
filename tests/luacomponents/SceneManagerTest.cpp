// Scenes from bundles through the resource manager.
#include "luacomponents/ComponentsFixture.h"

namespace hall {
namespace {

using testing::ComponentsFixture;

class SceneManagerTest : public ComponentsFixture {
  protected:
    SceneManagerTest() {
        AddBundle("noscene",
                  R"({"assets": [{"name": "readme.txt", "type": "text", "text": "no scene here"}]})");
    }
    void Create(const std::string& name, int mode) {
        DoLua("got = nil LuaHelper.GetSceneManager():CreateScene('" + name + "', " + std::to_string(mode) +
              ", function(...) got = table.concat({...}, '|') end, 'x', 2)");
    }
    std::string Got() { return LuaText("got"); }
};

TEST_F(SceneManagerTest, ASceneComesFromItsBundleAndTheCallbackGetsItsPath) {
    StartScripts();
    engine::WeakRef<engine::GameObject> oldCanvas = engine::GameObject::FindWithTag("Canvas");
    Create("Login/Scene/Login", 0);
    ASSERT_TRUE(RunUntil([&] { return Got() != "nil"; }));
    EXPECT_EQ(Got(), "x|2|login/scene/login.scene");
    EXPECT_EQ(LuaText("LuaHelper.GetSceneManager():CurSceneName()"), "login/scene/login");
    ASSERT_TRUE(RunUntil([&] { return !oldCanvas && SceneIsOpen("login"); })) << "mode 0 replaces";

    Create("login/scene/load", 1);
    ASSERT_TRUE(RunUntil([&] { return engine->LoadedScenes().size() == 2; })) << "mode 1 adds";
    EXPECT_EQ(Got(), "x|2|login/scene/load.scene");
    EXPECT_EQ(Scenes()->CurSceneName(), "login/scene/load");
}

TEST_F(SceneManagerTest, ABundleWithoutSceneOrNoBundleChangesNothing) {
    StartScripts();
    for (const char* name : {"noscene", "no/such/scene"}) {
        SCOPED_TRACE(name);
        Create(name, 0);
        engine->RunFrames(30);
        EXPECT_EQ(Got(), "nil");
        EXPECT_EQ(Scenes()->CurSceneName(), "login/scene/login");
        EXPECT_TRUE(SceneIsOpen("login"));
    }
    EXPECT_TRUE(log->Contains("CreateScene noscene: the bundle holds no scene"));
}

}  // namespace
}  // namespace hall
