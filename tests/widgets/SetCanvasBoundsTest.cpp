/*
 * Checks that SetCanvasBounds turns the platform's safe area, given in pixels, into anchors of its
 * panel as fractions of the screen. A bridge installed in CrossPlatformInterface supplies the
 * area. The component asks for it in each frame and moves the anchors only when it has changed, so
 * a test sets the area, runs a frame and reads the rectangle.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"
#include "platform/CrossPlatform.h"
#include "platform/CrossPlatformInterface.h"
#include "widgets/SetCanvasBounds.h"

namespace hall {
namespace {

// A bridge whose safe area the test sets, counting the queries.
class SafeAreaBridge : public CrossPlatform {
  public:
    engine::Rect GetSafeArea() override {
        ++queries;
        return area;
    }
    engine::Rect area;
    int queries = 0;
};

class SetCanvasBoundsTest : public ::testing::Test {
  protected:
    SetCanvasBoundsTest() {
        engine.screen().width = 1000;
        engine.screen().height = 500;
        CrossPlatformInterface::Instance().SetCrossPlatForm(bridge);
        go = engine::GameObject::Create("Panel");
        rect = go->AddComponent<engine::RectTransform>();
        // Offsets other than zero, so that a fit which reset them would be noticed.
        rect->SetOffsetMin({10, 20});
        rect->SetOffsetMax({-10, -20});
        bounds = go->AddComponent<SetCanvasBounds>();
        bounds->panel = rect;
    }
    // The interface is reached through a shared instance, so the bridge is taken out again and
    // does not carry over into the next test.
    ~SetCanvasBoundsTest() override { CrossPlatformInterface::Instance().SetCrossPlatForm(nullptr); }

    engine::Engine engine;
    std::shared_ptr<SafeAreaBridge> bridge = std::make_shared<SafeAreaBridge>();
    engine::GameObject* go = nullptr;
    engine::RectTransform* rect = nullptr;
    SetCanvasBounds* bounds = nullptr;
};

TEST_F(SetCanvasBoundsTest, AnchorsFollowEachChangeInTheNextFrame) {
    struct Case {
        engine::Rect area;
        engine::Vector2 min, max;
    };
    // Minimum is position over screen size, maximum is position plus size over screen size. For
    // the last case on 1000 x 500: 100 / 1000 and 50 / 500 give 0.1, 600 / 1000 and 300 / 500 give
    // 0.6.
    const Case cases[] = {
        {{0, 0, 1000, 500}, {0, 0}, {1, 1}},                // full screen
        {{50, 0, 900, 500}, {0.05f, 0}, {0.95f, 1}},        // notch on both sides (landscape)
        {{0, 25, 1000, 450}, {0, 0.05f}, {1, 0.95f}},       // rotated: top and bottom
        {{100, 50, 500, 250}, {0.1f, 0.1f}, {0.6f, 0.6f}},  // off centre
    };
    // One component goes through all cases in turn, and each area differs from the one before, so
    // each counts as a change.
    for (const Case& c : cases) {
        bridge->area = c.area;
        engine.RunFrame();
        EXPECT_FLOAT_EQ(rect->anchorMin().x, c.min.x) << c.area.x;
        EXPECT_FLOAT_EQ(rect->anchorMin().y, c.min.y) << c.area.y;
        EXPECT_FLOAT_EQ(rect->anchorMax().x, c.max.x) << c.area.width;
        EXPECT_FLOAT_EQ(rect->anchorMax().y, c.max.y) << c.area.height;
        EXPECT_EQ(bounds->lastSafeArea, c.area);
        EXPECT_EQ(rect->offsetMin(), (engine::Vector2{10, 20})) << "offsets stay as laid out";
        EXPECT_EQ(rect->offsetMax(), (engine::Vector2{-10, -20}));
    }
}

TEST_F(SetCanvasBoundsTest, UnchangedAreaLeavesTheAnchorsAlone) {
    bridge->area = {50, 0, 900, 500};
    engine.RunFrame();
    rect->SetAnchorMin({0.3f, 0.3f});  // moved by someone else after the fit
    engine.RunFrames(3);
    // One frame for the fit and three after it make at least four queries.
    EXPECT_GE(bridge->queries, 4) << "asked every frame";
    EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0.3f, 0.3f}));
}

TEST_F(SetCanvasBoundsTest, DesktopBridgeReportsTheFullScreen) {
    CrossPlatformInterface::Instance().SetCrossPlatForm(std::make_shared<CrossPlatform>());
    // Moved away from the corners first, so that the full-screen anchors must come from the fit.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    engine.RunFrame();
    EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (engine::Vector2{1, 1}));
}

}  // namespace
}  // namespace hall
