/*
 * Checks that AutoNativeSize gives a graphic the size of its sprite once, when the component
 * starts, and then leaves it alone. The fixture builds an object with a rectangle and an image but
 * without the component. Each test adds that itself and so decides what is in place before the
 * first frame runs the start.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Image.h"
#include "widgets/AutoNativeSize.h"

namespace hall {
namespace {

class AutoNativeSizeTest : public ::testing::Test {
  protected:
    AutoNativeSizeTest() {
        go = engine::GameObject::Create("Icon");
        rect = go->AddComponent<engine::RectTransform>();
        // Spread anchors and a size of 10 x 10 both differ from the expected result, so a start
        // that did nothing would show.
        rect->SetAnchorMin({0.2f, 0.2f});
        rect->SetAnchorMax({0.8f, 0.8f});
        rect->SetSizeDelta({10, 10});
        image = go->AddComponent<engine::Image>();
        image->SetSprite(&wide);
    }

    engine::Engine engine;
    // The last two numbers of the rectangle are the sprite's width and height: wide must give 64 x
    // 32, tall 16 x 48.
    engine::Sprite wide{nullptr, {0, 0, 64, 32}, {0.5f, 0.5f}};
    engine::Sprite tall{nullptr, {0, 0, 16, 48}, {0.5f, 0.5f}};
    engine::GameObject* go = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(AutoNativeSizeTest, SizesTheGraphicOnItsObjectOnceWhenItStarts) {
    auto* sizer = go->AddComponent<AutoNativeSize>();
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{10, 10})) << "nothing before the start";
    engine.RunFrame();
    EXPECT_EQ(sizer->image.Get(), image) << "the graphic on the same object is taken";
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{64, 32}));
    // With spread anchors the size delta is added to a share of the parent's size; only when they
    // meet is it the size itself.
    EXPECT_EQ(rect->anchorMax(), rect->anchorMin()) << "anchors meet so that the size is the sprite's";

    image->SetSprite(&tall);
    // Several frames, so that a component sizing on each update would be caught switching to 16 x
    // 48.
    engine.RunFrames(3);
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{64, 32})) << "once only";
}

TEST_F(AutoNativeSizeTest, SizesTheGraphicItWasGiven) {
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* otherRect = other->AddComponent<engine::RectTransform>();
    auto* otherImage = other->AddComponent<engine::Image>();
    otherImage->SetSprite(&tall);
    go->SetActive(false);  // as templates build: fields are set before the start
    auto* sizer = go->AddComponent<AutoNativeSize>();
    sizer->image = otherImage;
    go->SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(otherRect->sizeDelta(), (engine::Vector2{16, 48}));
    // This object has an image with a sprite too, so its unchanged size shows that the given
    // graphic wins.
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{10, 10}));
}

TEST(AutoNativeSizeWithoutGraphic, StartsWithoutHarm) {
    engine::Engine engine;
    engine::GameObject* go = engine::GameObject::Create("Plain");
    auto* sizer = go->AddComponent<AutoNativeSize>();
    engine.RunFrame();
    EXPECT_EQ(sizer->image.Get(), nullptr);

    // An image without a sprite keeps its size.
    engine::GameObject* empty = engine::GameObject::Create("Empty");
    auto* rect = empty->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({7, 9});
    empty->AddComponent<engine::Image>();
    empty->AddComponent<AutoNativeSize>();
    engine.RunFrame();
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{7, 9}));
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

}  // namespace
}  // namespace hall
