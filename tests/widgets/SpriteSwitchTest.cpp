/*
 * Checks that SpriteSwitch puts a named sprite from a loaded bundle on an image and, unless told
 * otherwise, gives the rectangle the sprite's native size. SetUp writes small pictures and bundle
 * descriptions to a workspace, builds them and loads two bundles through a real ResourceManager.
 * After that SetSprite gives its result within the call, so the tests need no frames. A name that
 * cannot be found leaves the picture and the size as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/assets/RectTransform.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Image.h"
#include "engine_assets/BundleTestSupport.h"
#include "engine_assets/TestPng.h"
#include "resources/ResourceManager.h"
#include "widgets/SpriteSwitch.h"

namespace hall {
namespace {

// Two loaded sprite bundles (native sizes 8 x 4, 2 x 6 and 5 x 5) and one built but not loaded.
class SpriteSwitchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlatformLog::SetEchoToStderr(false);
        engine::GameObject::Create("Main");
        AppFacade::Instance().AddManager<ResourceManager>(ManagerKeys::Resource);
        rm = AppFacade::Instance().GetManager<ResourceManager>(ManagerKeys::Resource);
        ASSERT_NE(rm, nullptr);
        ws.Write("atlas/wide.png", testing::MakePng(8, 4, 255, 0, 0));
        ws.Write("atlas/tall.png", testing::MakePng(2, 6, 0, 255, 0));
        ws.Write("atlas/square.png", testing::MakePng(5, 5, 0, 0, 255));
        ws.Write("atlas/icons.bundle.json", R"({"assets": [
            {"source": "wide.png", "name": "atlas/Wide.png", "type": "sprite"},
            {"source": "tall.png", "name": "atlas/Tall.png", "type": "sprite"}]})");
        ws.Write("atlas/extra.bundle.json",
                 R"({"assets": [{"source": "square.png", "name": "atlas/Square.png", "type": "sprite"}]})");
        // The same picture as Square under a name of its own; no test loads this bundle, so Late
        // exists on disk only.
        ws.Write("atlas/later.bundle.json",
                 R"({"assets": [{"source": "square.png", "name": "atlas/Late.png", "type": "sprite"}]})");
        // The order matters: pictures and descriptions are written before the build, and the
        // manager gets the workspace's address before the first load.
        ws.Build();
        rm->m_BaseDownloadingURL = ws.BaseUrl();
        Load("atlas/icons");
        Load("atlas/extra");

        go = engine::GameObject::Create("Icon");
        rect = go->AddComponent<engine::RectTransform>();
        // No sprite here is 100 x 100, so a native size taken over is plain to see.
        rect->SetSizeDelta({100, 100});
        image = go->AddComponent<engine::Image>();
        sprites = go->AddComponent<SpriteSwitch>();
        // The bundle used by the form of SetSprite that takes only a sprite name.
        sprites->assetname = "atlas/icons";
    }
    // The managers are cleared first, while the engine's objects still exist; the objects go next,
    // and the engine itself only with the fixture.
    void TearDown() override {
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine.DestroyAllObjects(true);
        engine::PlatformLog::SetEchoToStderr(true);
    }
    void Load(const std::string& bundle) {
        bool done = false;
        rm->LoadAssetBundle(bundle, [&](const std::vector<engine::Object*>&) { done = true; });
        // Loading needs frames to go by, so the engine runs until the callback has set done. The
        // limit turns a load that never ends into a failure that names its bundle.
        ASSERT_TRUE(engine.RunUntil([&] { return done; }, 300)) << bundle;
    }
    // Bundles name their sprites in lower case.
    std::string Shown() const { return image->sprite() ? image->sprite()->GetName() : "none"; }

    // Declared before the engine and so destroyed after it: the bundle files outlast whatever the
    // engine still holds.
    testing::BundleWorkspace ws;
    engine::Engine engine;
    ResourceManager* rm = nullptr;
    engine::GameObject* go = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    SpriteSwitch* sprites = nullptr;
};

TEST_F(SpriteSwitchTest, ASpriteOfItsBundleIsShownAtItsNativeSize) {
    sprites->SetSprite("Wide");
    EXPECT_EQ(sprites->image.Get(), image) << "the image on the same object is taken";
    EXPECT_EQ(Shown(), "wide");
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{8, 4}));

    // Tall is natively 2 x 6, so a size still at 8 x 4 shows that only the picture changed.
    sprites->SetSprite("Tall", false);
    EXPECT_EQ(Shown(), "tall");
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{8, 4})) << "without native size the size stays";
}

TEST_F(SpriteSwitchTest, TheSecondFormNamesTheBundle) {
    // The component's assetname is still atlas/icons, which has no Square; the bundle named in the
    // call is the one searched.
    sprites->SetSprite("atlas/extra", "Square");
    EXPECT_EQ(Shown(), "square");
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{5, 5}));
    sprites->SetSprite("atlas/icons", "Tall", false);
    EXPECT_EQ(Shown(), "tall");
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{5, 5}));
}

TEST_F(SpriteSwitchTest, WhatIsNotThereChangesNothing) {
    // Shown first so that an unchanged state can be recognised: each miss below must leave wide at
    // 8 x 4.
    sprites->SetSprite("Wide");
    struct Case {
        const char* bundle;
        const char* sprite;
    };
    const Case cases[] = {
        {"atlas/icons", "Square"},                           // a sprite of another bundle
        {"atlas/icons", ""},       {"atlas/later", "Late"},  // built but not loaded
        {"atlas/none", "Wide"},    {"", "Wide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bundle) + " " + c.sprite);
        sprites->SetSprite(c.bundle, c.sprite);
        EXPECT_EQ(Shown(), "wide");
        EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{8, 4}));
    }
    // The form with one name must treat a missing bundle the same way, through assetname.
    sprites->assetname = "atlas/none";
    sprites->SetSprite("Wide");
    EXPECT_EQ(Shown(), "wide");
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

TEST_F(SpriteSwitchTest, ShowsOnTheImageItWasGivenAndWithoutAnyImageDoesNothing) {
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* otherImage = other->AddComponent<engine::Image>();
    sprites->image = otherImage;
    sprites->SetSprite("Tall");
    EXPECT_EQ(otherImage->sprite()->GetName(), "tall");
    // The image beside the component gets nothing once another has been given.
    EXPECT_EQ(image->sprite(), nullptr);

    // With no image on the object and none given, the call must return quietly and leave the field
    // null.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<SpriteSwitch>();
    bare->assetname = "atlas/icons";
    bare->SetSprite("Wide");
    EXPECT_EQ(bare->image.Get(), nullptr);
}

}  // namespace
}  // namespace hall
