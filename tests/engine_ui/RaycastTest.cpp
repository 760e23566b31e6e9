// Rectangles on the screen and the hit test of screen points.
#include "engine/input/UiRaycaster.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine_ui/UiTestSupport.h"

namespace hall::engine {
namespace {

class RaycastTest : public testing::UiFixture {
  protected:
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> out;
        for (GameObject* o : objects)
            out.push_back(o->GetName());
        return out;
    }
    static engine::Rect ScreenRect(GameObject* go) {
        return RectTransformUtility::ScreenRect(*go->GetComponent<RectTransform>());
    }
};

TEST_F(RaycastTest, RectanglesLieAtTheirAnchorsInTheirParents) {
    GameObject* panel = Rect("Panel", nullptr, {0.5f, 0.5f}, {400, 200});
    GameObject* fill = Rect("Fill", panel, {0, 0}, {-20, -20});
    fill->GetComponent<RectTransform>()->anchorMax = {1, 1};
    GameObject* corner = Rect("Corner", panel, {0, 1}, {100, 50});
    auto* cornerRect = corner->GetComponent<RectTransform>();
    cornerRect->pivot = {0, 1};
    cornerRect->anchoredPosition = {10, -10};
    GameObject* loose = GameObject::Create("Loose");  // no canvas: anchored in the screen
    auto* looseRect = loose->AddComponent<RectTransform>();
    looseRect->anchorMin = looseRect->anchorMax = {1, 0};
    looseRect->sizeDelta = {40, 40};

    EXPECT_EQ(ScreenRect(canvas), (engine::Rect{0, 0, 1280, 720})) << "a root canvas covers the screen";
    EXPECT_EQ(ScreenRect(panel), (engine::Rect{440, 260, 400, 200}));
    EXPECT_EQ(ScreenRect(fill), (engine::Rect{450, 270, 380, 180})) << "stretched, 10 pixels in on each side";
    EXPECT_EQ(ScreenRect(corner), (engine::Rect{450, 400, 100, 50}))
        << "pivot at its top left, 10 in and down";
    EXPECT_EQ(ScreenRect(loose), (engine::Rect{1260, -20, 40, 40}));

    fill->GetComponent<RectTransform>()->SetOffsetMin({0, 0});
    EXPECT_EQ(ScreenRect(fill), (engine::Rect{440, 260, 390, 190})) << "moving one corner keeps the other";
}

TEST_F(RaycastTest, HitsComeTopMostFirst) {
    GameObject* a = Rect("A", nullptr, {0.5f, 0.5f}, {400, 400});
    Rect("B", a, {0.5f, 0.5f}, {100, 100});
    Rect("C", nullptr, {0.5f, 0.5f}, {200, 200});
    EXPECT_EQ(Names(UiRaycaster::RaycastAll({640, 360})), (std::vector<std::string>{"C", "B", "A"}))
        << "later siblings and children draw above";
    EXPECT_EQ(Names(UiRaycaster::RaycastAll({640 + 150, 360})), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(UiRaycaster::RaycastAll({10, 10}).empty()) << "the canvas itself has no image";

    GameObject* above = GameObject::Create("Above");
    above->AddComponent<RectTransform>();
    above->AddComponent<Canvas>()->sortingOrder = 1;
    Rect("D", above, {0.5f, 0.5f}, {10, 10});
    GameObject* below = GameObject::Create("Below");
    below->AddComponent<RectTransform>();
    below->AddComponent<Canvas>()->sortingOrder = -1;
    Rect("E", below, {0.5f, 0.5f}, {10, 10});
    EXPECT_EQ(Names(UiRaycaster::RaycastAll({640, 360})),
              (std::vector<std::string>{"D", "C", "B", "A", "E"}));
}

TEST_F(RaycastTest, WhatThePointerPassesThrough) {
    struct Case {
        const char* what;
        std::function<void(GameObject& target, GameObject& holder)> act;
    };
    const Case cases[] = {
        {"inactive", [](GameObject& t, GameObject&) { t.SetActive(false); }},
        {"inactive parent", [](GameObject&, GameObject& h) { h.SetActive(false); }},
        {"image disabled", [](GameObject& t, GameObject&) { t.GetComponent<Image>()->SetEnabled(false); }},
        {"not a raycast target",
         [](GameObject& t, GameObject&) { t.GetComponent<Image>()->raycastTarget = false; }},
        {"group above lets raycasts through",
         [](GameObject&, GameObject& h) { h.AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"canvas disabled",
         [this](GameObject&, GameObject&) { canvas->GetComponent<Canvas>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        GameObject* holder = Rect("Holder", nullptr, {0.5f, 0.5f}, {300, 300}, false);
        GameObject* target = Rect("Target", holder, {0.5f, 0.5f}, {100, 100});
        ASSERT_EQ(UiRaycaster::RaycastTop({640, 360}), target);
        c.act(*target, *holder);
        EXPECT_EQ(UiRaycaster::RaycastTop({640, 360}), nullptr) << c.what;
        DestroyImmediate(holder);
        canvas->GetComponent<Canvas>()->SetEnabled(true);
    }

    GameObject* holder = Rect("Holder", nullptr, {0.5f, 0.5f}, {300, 300}, false);
    holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* inner = Rect("Inner", holder, {0.5f, 0.5f}, {200, 200}, false);
    inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    GameObject* target = Rect("Target", inner, {0.5f, 0.5f}, {100, 100});
    EXPECT_EQ(UiRaycaster::RaycastTop({640, 360}), target)
        << "a group that ignores its parents stops the walk";
}

}  // namespace
}  // namespace hall::engine
