// Rectangles on the screen and the hit test of screen points.
#include "engine/input/UiRaycaster.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine_ui/UiTestSupport.h"

namespace hall::engine {
namespace {

// Checks where rectangles land on the screen and which objects a screen point hits. Screen
// coordinates start at the bottom left with y going up, and the canvas is 1280 by 720, so most
// objects are placed around {640, 360}, the point most queries ask about. The raycaster is called
// directly and no frame runs, so a change has to show in the very next query. Settings of the
// canvas and the screen outlive a single case, so the table-driven tests put them back between
// cases.
class RaycastTest : public testing::UiFixture {
  protected:
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> out;
        for (GameObject* o : objects)
            out.push_back(o->GetName());
        return out;
    }
    // The type is written engine::Rect because the fixture's own Rect function hides it here. The
    // object must have a RectTransform.
    static engine::Rect ScreenRect(GameObject* go) {
        return RectTransformUtility::ScreenRect(*go->GetComponent<RectTransform>());
    }
};

TEST_F(RaycastTest, RectanglesLieAtTheirAnchorsInTheirParents) {
    GameObject* panel = Rect("Panel", nullptr, {0.5f, 0.5f}, {400, 200});
    // Stretched once its upper anchor is set, and then the size is a difference from the parent:
    // 400 - 20 = 380 wide and 200 - 20 = 180 high.
    GameObject* fill = Rect("Fill", panel, {0, 0}, {-20, -20});
    fill->GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    GameObject* corner = Rect("Corner", panel, {0, 1}, {100, 50});
    auto* cornerRect = corner->GetComponent<RectTransform>();
    // The panel's top left corner is {440, 460}. The offset puts the pivot at {450, 450}, and the
    // box hangs 50 down from there, so its lower edge is at 400.
    cornerRect->SetPivot({0, 1});
    cornerRect->SetAnchoredPosition({10, -10});
    GameObject* loose = GameObject::Create("Loose");  // no canvas: anchored in the screen
    auto* looseRect = loose->AddComponent<RectTransform>();
    // Anchored at the screen's bottom right corner and centred on it, so half of the box lies
    // outside on each axis; the rectangle is not cut at the screen's edge.
    looseRect->SetAnchorMin({1, 0});
    looseRect->SetAnchorMax({1, 0});
    looseRect->SetSizeDelta({40, 40});

    EXPECT_EQ(ScreenRect(canvas), (engine::Rect{0, 0, 1280, 720})) << "a root canvas covers the screen";
    EXPECT_EQ(ScreenRect(panel), (engine::Rect{440, 260, 400, 200}));
    EXPECT_EQ(ScreenRect(fill), (engine::Rect{450, 270, 380, 180})) << "stretched, 10 pixels in on each side";
    EXPECT_EQ(ScreenRect(corner), (engine::Rect{450, 400, 100, 50}))
        << "pivot at its top left, 10 in and down";
    EXPECT_EQ(ScreenRect(loose), (engine::Rect{1260, -20, 40, 40}));

    // The lower left corner moves to the panel's {440, 260} while the upper right stays at {830,
    // 450}, which leaves 390 by 190.
    fill->GetComponent<RectTransform>()->SetOffsetMin({0, 0});
    EXPECT_EQ(ScreenRect(fill), (engine::Rect{440, 260, 390, 190})) << "moving one corner keeps the other";
}

TEST_F(RaycastTest, HitsComeTopMostFirst) {
    GameObject* a = Rect("A", nullptr, {0.5f, 0.5f}, {400, 400});
    Rect("B", a, {0.5f, 0.5f}, {100, 100});
    // C is a later sibling of A, so it lies above everything under A, B included.
    Rect("C", nullptr, {0.5f, 0.5f}, {200, 200});
    EXPECT_EQ(Names(UiRaycaster::RaycastAll({640, 360})), (std::vector<std::string>{"C", "B", "A"}))
        << "later siblings and children draw above";
    // At x 790 only A is left: it reaches to 840, while C ends at 740 and B at 690.
    EXPECT_EQ(Names(UiRaycaster::RaycastAll({640 + 150, 360})), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(UiRaycaster::RaycastAll({10, 10}).empty()) << "the canvas itself has no image";

    GameObject* above = GameObject::Create("Above");
    above->AddComponent<RectTransform>();
    above->AddComponent<Canvas>()->sortingOrder = 1;
    Rect("D", above, {0.5f, 0.5f}, {10, 10});
    GameObject* below = GameObject::Create("Below");
    below->AddComponent<RectTransform>();
    // E is created last and still comes last among the hits: the canvas order counts before the
    // order of creation.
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
        // The holder has no image, so once the target lets the pointer through nothing else can
        // catch it and the result is null.
        GameObject* holder = Rect("Holder", nullptr, {0.5f, 0.5f}, {300, 300}, false);
        GameObject* target = Rect("Target", holder, {0.5f, 0.5f}, {100, 100});
        // Without this first hit, the null below could come from a wrong setup and not from the
        // change.
        ASSERT_EQ(UiRaycaster::RaycastTop({640, 360}), target);
        c.act(*target, *holder);
        EXPECT_EQ(UiRaycaster::RaycastTop({640, 360}), nullptr) << c.what;
        DestroyImmediate(holder);
        // The canvas outlives the case, so it is enabled again here; the other changes go away
        // with the holder.
        canvas->GetComponent<Canvas>()->SetEnabled(true);
    }

    GameObject* holder = Rect("Holder", nullptr, {0.5f, 0.5f}, {300, 300}, false);
    holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* inner = Rect("Inner", holder, {0.5f, 0.5f}, {200, 200}, false);
    // The walk up from the target meets this group first, which blocks raycasts, and ends here
    // before it reaches the holder's group that would let them through.
    inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    GameObject* target = Rect("Target", inner, {0.5f, 0.5f}, {100, 100});
    EXPECT_EQ(UiRaycaster::RaycastTop({640, 360}), target)
        << "a group that ignores its parents stops the walk";
}

// The hit test keeps the screen rectangles between queries: each change that moves a
// rectangle or changes what is walked must be seen by the next query.
TEST_F(RaycastTest, KeptRectanglesFollowEveryChange) {
    struct Scene {
        GameObject* holder;
        GameObject* cover;  // drawn below the target, far from the centre
        GameObject* target;
        // Needed for objects placed outside the holder, which are not destroyed together with it.
        std::vector<GameObject*> made;  // destroyed after the case
    };
    struct Case {
        const char* what;
        // Changes the scene; returns what the centre of the screen hits then.
        std::function<GameObject*(Scene&)> act;
    };
    const Vector2 centre{640, 360};
    const Case cases[] = {
        {"moved by its rectangle",
         [](Scene& s) {
             s.target->GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
             return nullptr;
         }},
        {"its parent moved",
         [](Scene& s) {
             // The target's own fields stay as they are; its kept rectangle has to follow a change
             // made to its parent.
             s.holder->GetComponent<RectTransform>()->SetAnchoredPosition({0, 200});
             return nullptr;
         }},
        {"resized",
         [](Scene& s) {
             s.target->GetComponent<RectTransform>()->SetSizeDelta({10, 10});
             // A box of 10 pixels around the centre would still be hit. A pivot of -1 shifts it by
             // its own size, to 650..660 by 370..380, which misses the point.
             s.target->GetComponent<RectTransform>()->SetPivot({-1, -1});
             return nullptr;
         }},
        {"the screen resized",
         [this](Scene&) {
             // The canvas's middle moves to x 1280 and takes the target along, to 1230..1330, away
             // from the queried 640.
             engine.screen().width = 2560;
             return nullptr;
         }},
        {"the canvas scaled",
         [this](Scene& s) {
             // Anchored in the canvas right of the centre: scaled down, it leaves the centre.
             GameObject* wide = Rect("Wide", nullptr, {0.6f, 0.5f}, {300, 100});
             s.made.push_back(wide);
             // Wide spans 618..918 and, as a later sibling of the holder, lies above the target.
             // Its middle stays at 768 when it shrinks, so its left edge passes 640, while the
             // target is centred on the point and remains.
             EXPECT_EQ(UiRaycaster::RaycastTop({640, 360}), wide);
             canvas->GetComponent<Canvas>()->referenceResolution = {2560, 720};
             return s.target;
         }},
        {"a sibling moved over it",
         [](Scene& s) {
             s.cover->GetComponent<RectTransform>()->SetAnchorMin({0.5f, 0.5f});
             s.cover->GetComponent<RectTransform>()->SetAnchorMax({0.5f, 0.5f});
             // Being at the centre is not enough: the cover was made before the target and would
             // stay under it.
             s.cover->transform()->SetAsLastSibling();
             return s.cover;
         }},
        {"re-parented away",
         [this](Scene& s) {
             GameObject* away = Rect("Away", nullptr, {0.1f, 0.1f}, {100, 100}, false);
             // The target now belongs to this object and is destroyed with it, not with the
             // holder.
             s.made.push_back(away);
             s.target->transform()->SetParent(away->transform(), false);
             return nullptr;
         }},
        {"destroyed",
         [](Scene& s) {
             // The scene's pointer is not used after this; the cleanup goes through the holder and
             // the made list.
             DestroyImmediate(s.target);
             return nullptr;
         }},
        {"its image destroyed",
         [](Scene& s) {
             // The object and its rectangle remain, but there is no image left to hit.
             DestroyImmediate(s.target->GetComponent<Image>());
             return nullptr;
         }},
        {"an element added above it",
         [this](Scene& s) {
             return Rect("New", s.holder, {0.5f, 0.5f}, {20, 20});
         }},
        {"a canvas added above",
         [this](Scene& s) {
             GameObject* above = GameObject::Create("Above");
             s.made.push_back(above);
             above->AddComponent<RectTransform>();
             above->AddComponent<Canvas>()->sortingOrder = 1;
             return Rect("OnTop", above, {0.5f, 0.5f}, {20, 20});
         }},
        {"its canvas below another's order",
         [this](Scene& s) {
             GameObject* other = GameObject::Create("Other");
             s.made.push_back(other);
             other->AddComponent<RectTransform>();
             other->AddComponent<Canvas>()->sortingOrder = -1;
             GameObject* under = Rect("Under", other, {0.5f, 0.5f}, {20, 20});
             EXPECT_NE(UiRaycaster::RaycastTop({640, 360}), under);
             // Order -2 puts the canvas under the other one at -1. Only a number on an existing
             // canvas changes here, so the kept order has to notice that as well.
             canvas->GetComponent<Canvas>()->sortingOrder = -2;
             return under;
         }},
    };
    for (const Case& c : cases) {
        // Cases change these three settings, and destroying the scene does not undo them.
        engine.screen().width = 1280;
        canvas->GetComponent<Canvas>()->referenceResolution = {};
        canvas->GetComponent<Canvas>()->sortingOrder = 0;
        Scene s{};
        s.holder = Rect("Holder", nullptr, {0.5f, 0.5f}, {300, 300}, false);
        s.cover = Rect("Cover", s.holder, {0.1f, 0.1f}, {100, 100});
        s.target = Rect("Target", s.holder, {0.5f, 0.5f}, {100, 100});
        // Also makes the raycaster keep its rectangles for this scene, so that the change below
        // meets old ones.
        ASSERT_EQ(UiRaycaster::RaycastTop(centre), s.target) << c.what;
        GameObject* expected = c.act(s);
        EXPECT_EQ(UiRaycaster::RaycastTop(centre), expected) << c.what;
        // The full list must agree with the single top hit; an empty list stands for no hit.
        std::vector<GameObject*> all = UiRaycaster::RaycastAll(centre);
        EXPECT_EQ(all.empty() ? nullptr : all.front(), expected) << c.what;
        DestroyImmediate(s.holder);
        for (GameObject* made : s.made)
            DestroyImmediate(made);
    }
}

}  // namespace
}  // namespace hall::engine
