/*
 * Checks that UIPolygon takes pointer hits only inside the polygon of the collider on its object
 * and lets the rest fall through. The fixture lays it over a full-screen image, so a miss is seen
 * as a hit on that background rather than as no hit at all. The tests then vary the component and
 * its collider and ask UiRaycaster again. The last test checks the collider's own geometry without
 * any UI.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/assets/RectTransform.h"
#include "engine/input/UiRaycaster.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "widgets/UIPolygon.h"

namespace hall {
namespace {

// A 1280 x 720 screen; a full-screen image lies beneath a 200 x 200 rectangle at the centre
// whose hit area is a triangle: point up, base along the rectangle's bottom.
class UIPolygonTest : public ::testing::Test {
  protected:
    UIPolygonTest() {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();

        background = Child("Background");
        auto* rect = background->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        // Anchors at the screen's corners and no extra size make the image fill the canvas.
        rect->SetSizeDelta({0, 0});
        background->AddComponent<engine::Image>();

        // Created after the background and so the later sibling, which puts it in front and gives
        // it the first chance at a hit.
        area = Child("Area");
        area->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
        collider = area->AddComponent<engine::PolygonCollider2D>();
        // Points are relative to the rectangle's centre at (640, 360), which puts the corners at
        // (540, 260), (740, 260) and (640, 460) on the screen.
        collider->points = {{-100, -100}, {100, -100}, {0, 100}};
        polygon = area->AddComponent<UIPolygon>();
    }
    engine::GameObject* Child(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(canvas->transform(), false);
        return go;
    }

    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* background = nullptr;
    engine::GameObject* area = nullptr;
    engine::PolygonCollider2D* collider = nullptr;
    UIPolygon* polygon = nullptr;
};

TEST_F(UIPolygonTest, HitsInsideThePolygonOnlyAndPassesThroughElsewhere) {
    struct Case {
        engine::Vector2 point;
        bool onPolygon;
    };
    // The triangle narrows upwards. At y 440, 180 of its 200 units up, it is only 10 wide to each
    // side and covers x 630 to 650, so 550 misses although the rectangle starts at 540. At y 265
    // it reaches from 542.5 to 737.5, so 545 hits.
    const Case cases[] = {
        {{640, 360}, true},   // centre
        {{640, 455}, true},   // just below the apex
        {{545, 265}, true},   // near the bottom-left corner of the base
        {{550, 440}, false},  // top-left corner of the rectangle, outside the triangle
        {{730, 440}, false},  // top-right corner
        {{100, 100}, false},  // outside the rectangle
    };
    for (const Case& c : cases) {
        engine::GameObject* top = engine::UiRaycaster::RaycastTop(c.point);
        EXPECT_EQ(top, c.onPolygon ? area : background) << c.point.x << "," << c.point.y;
    }
}

TEST_F(UIPolygonTest, DisabledFilterLeavesTheWholeRectangleToTheGraphic) {
    polygon->SetEnabled(false);
    EXPECT_EQ(engine::UiRaycaster::RaycastTop({550, 440}), background) << "a disabled graphic takes no hits";
    polygon->SetEnabled(true);
    // The centre was a hit with the three points, so the change of result comes from clearing
    // them.
    collider->points.clear();
    EXPECT_EQ(engine::UiRaycaster::RaycastTop({640, 360}), background) << "an empty polygon holds nothing";
}

TEST_F(UIPolygonTest, WithoutAColliderNothingIsHit) {
    // Takes effect at once, so the lookup in the next line already finds no collider and no frame
    // is needed.
    DestroyImmediate(collider);
    EXPECT_EQ(polygon->polygon(), nullptr);
    EXPECT_EQ(engine::UiRaycaster::RaycastTop({640, 360}), background);
}

TEST_F(UIPolygonTest, DrawsNothing) {
    // The component is there for hits alone, so its mesh has no vertices.
    EXPECT_TRUE(polygon->Rebuild().empty());
}

TEST(PolygonCollider2DTest, ScaleAndOffsetMoveTheArea) {
    engine::Engine engine;
    engine::GameObject* go = engine::GameObject::Create("Shape");
    go->transform()->localPosition = {10, 10, 0};
    go->transform()->localScale = {2, 2, 1};
    auto* c = go->AddComponent<engine::PolygonCollider2D>();
    c->points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The offset is added before scaling: x from 0 to 1 becomes 1 to 2, doubled 2 to 4, and moved
    // by 10 it is 12 to 14. y has no offset and ends at 10 to 12.
    c->offset = {1, 0};
    // World square from (12, 10) to (14, 12).
    EXPECT_TRUE(c->OverlapPoint({13, 11}));
    // Without the offset the square would span x 10 to 12 and hold this point; the next one lies
    // above the square.
    EXPECT_FALSE(c->OverlapPoint({11, 11}));
    EXPECT_FALSE(c->OverlapPoint({13, 13}));
}

}  // namespace
}  // namespace hall
