/*
 * Tests path geometry on its own and the tweens that move, turn and scale a transform. The
 * TweenPathTest cases build a TweenPath and query it by fraction of its length, with no engine
 * time involved. The fixture tests create objects and tweens first, then call Begin, and then move
 * time on with Seconds, checking the transform after each step. Times add up over successive
 * Seconds calls, so the expected positions follow from the total time, the duration and the ease.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenPath.h"
#include "engine_tween/TweenTestSupport.h"

using namespace hall::engine;
using hall::engine::testing::TweenTest;

namespace {

// Compares each component on its own, so a failure names the axis. The checks do not stop the
// test, and angle tests pass a wider tolerance.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TweenPathTest, LinearPathsAreMeasuredByLength) {
    TweenPath path;
    path.Build({{0, 0, 0}, {10, 0, 0}, {10, 30, 0}}, PathType::Linear, 5);
    // The segments measure 10 and 30.
    EXPECT_FLOAT_EQ(path.Length(), 40);
    struct Case {
        float fraction;
        Vector3 point;
    };
    // Fractions count distance, not waypoints: 0.625 of 40 is 25, which is the first 10 along x
    // and then 15 up the second segment. A fraction of 2 stays at the end.
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{0.125f, {5, 0, 0}}, Case{0.25f, {10, 0, 0}},
                          Case{0.625f, {10, 15, 0}}, Case{1, {10, 30, 0}}, Case{2, {10, 30, 0}}})
        ExpectNear(path.PointAt(c.fraction), c.point);
    // The middle point lies 10 of 40 along the path, so 0.25 and not a half.
    EXPECT_FLOAT_EQ(path.WaypointFraction(1), 0.25f);
    EXPECT_FLOAT_EQ(path.WaypointFraction(2), 1);
}

TEST(TweenPathTest, CatmullRomCurvesPassThroughEveryPoint) {
    const std::vector<Vector3> points{{0, 0, 0}, {10, 5, 0}, {20, 0, 0}, {30, 5, 0}};
    TweenPath coarse, fine;
    coarse.Build(points, PathType::CatmullRom, 2);
    fine.Build(points, PathType::CatmullRom, 50);
    // Runs each waypoint through WaypointFraction and back through PointAt, so the two must use
    // the same measure of length.
    for (size_t i = 0; i < points.size(); ++i)
        ExpectNear(fine.PointAt(fine.WaypointFraction(i)), points[i]);
    // A straighter sampling sees a shorter curve; both are longer than the straight segments.
    EXPECT_LT(coarse.Length(), fine.Length());
    // Each straight segment is the root of 10 * 10 + 5 * 5, about 11.18, and there are three of
    // them.
    EXPECT_GT(coarse.Length(), 3 * 11.18f);
}

TEST(TweenPathTest, PathsWithoutLengthStayOnTheirPoint) {
    TweenPath none, one;
    // No points and a resolution of 0 must still give an answer, here the origin.
    none.Build({}, PathType::CatmullRom, 0);
    one.Build({{3, 4, 5}}, PathType::Linear, 10);
    EXPECT_EQ(none.Length(), 0);
    ExpectNear(none.PointAt(0.5f), {0, 0, 0});
    ExpectNear(one.PointAt(0.5f), {3, 4, 5});
    // With a length of 0 the fraction must be a plain 0, not the result of dividing zero by zero.
    EXPECT_EQ(one.WaypointFraction(0), 0);
}

using PathTweenTest = TweenTest;

TEST_F(PathTweenTest, TheObjectFollowsThePathFromWhereItStandsAndReportsEachWaypoint) {
    GameObject* go = GameObject::Create("walker");
    // The standing position becomes waypoint 0 ahead of the two given points, which is why the
    // length is 20 and three waypoints are reported.
    go->transform()->SetPosition({0, 0, 0});
    std::vector<int> waypoints;
    PathTween& path = TransformTweens::Path(*go->transform(), {{10, 0, 0}, {10, 10, 0}}, 2, PathType::Linear,
                                            PathMode::Ignore, 10, TweenSpace::World);
    path.SetEase(Ease::Linear).OnWaypointChange([&](int i) { waypoints.push_back(i); });
    EXPECT_FLOAT_EQ(path.PathLength(), 20);
    Begin();
    // Waypoint 0 is reported as soon as the tween begins, before any distance is covered.
    EXPECT_EQ(waypoints, std::vector<int>{0});
    // 20 units in 2 seconds with linear ease is 10 units a second, so half a second gives x = 5.
    Seconds(0.5);
    ExpectNear(go->transform()->position(), {5, 0, 0});
    // At 1.1 s the object has gone 11 units: past the corner, which reports waypoint 1, and 1 unit
    // up the second segment.
    Seconds(0.6);
    EXPECT_EQ(waypoints, (std::vector<int>{0, 1}));
    ExpectNear(go->transform()->position(), {10, 1, 0});
    // Reaches exactly 2 s, where the last waypoint must be reported as well.
    Seconds(0.9);
    EXPECT_EQ(waypoints, (std::vector<int>{0, 1, 2}));
    ExpectNear(go->transform()->position(), {10, 10, 0});
}

TEST_F(PathTweenTest, LocalAndWorldPathsDifferUnderAMovedParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->localPosition = {100, 0, 0};
    GameObject* local = GameObject::Create("local");
    GameObject* world = GameObject::Create("world");
    local->transform()->SetParent(parent->transform(), false);
    world->transform()->SetParent(parent->transform(), false);
    TransformTweens::Path(*local->transform(), {{10, 0, 0}}, 1, PathType::Linear, PathMode::Ignore, 10,
                          TweenSpace::Local);
    TransformTweens::Path(*world->transform(), {{10, 0, 0}}, 1, PathType::Linear, PathMode::Ignore, 10,
                          TweenSpace::World);
    Begin();
    Seconds(1);
    // The same target counts from the parent for the local path, 100 + 10, while the world path
    // ends at 10 whatever the parent's position.
    ExpectNear(local->transform()->position(), {110, 0, 0});
    ExpectNear(world->transform()->position(), {10, 0, 0});
}

TEST_F(PathTweenTest, OrientationFollowsThePathModesAxes) {
    struct Case {
        PathMode mode;
        Vector3 target;  // the path's one point, from the origin
        Vector3 euler;
    };
    // The expected angles come from the direction of travel: along x is a yaw of 90 degrees, and
    // equally up and forward is a pitch of -45. TopDown turns about y, SideView about z, and
    // Ignore leaves the rotation alone even with a look-at set.
    const Case cases[] = {
        {PathMode::Full3D, {10, 0, 0}, {0, 90, 0}},    {PathMode::Full3D, {0, 10, 10}, {-45, 0, 0}},
        {PathMode::TopDown, {0, 0, -10}, {0, 180, 0}}, {PathMode::SideView, {0, 10, 0}, {0, 0, 90}},
        {PathMode::Ignore, {10, 0, 0}, {0, 0, 0}},
    };
    // Collected in the order of the cases, so one index pairs an object with its expected angles
    // after all tweens have run together.
    std::vector<GameObject*> objects;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("turner");
        TransformTweens::Path(*go->transform(), {c.target}, 1, PathType::Linear, c.mode, 10,
                              TweenSpace::World)
            .SetLookAt(-1);
        objects.push_back(go);
    }
    Begin();
    // Each path is a single straight segment, so the direction is the same at any point between
    // its ends.
    Seconds(0.5);
    for (size_t i = 0; i < objects.size(); ++i)
        ExpectNear(objects[i]->transform()->localEulerAngles, cases[i].euler, 1e-2f);
}

TEST_F(PathTweenTest, LookingAheadTurnsTowardsTheNextCorner) {
    GameObject* go = GameObject::Create("car");
    TransformTweens::Path(*go->transform(), {{10, 0, 0}, {10, 0, 10}}, 2, PathType::Linear, PathMode::TopDown,
                          10, TweenSpace::World)
        .SetLookAt(0.25f)
        .SetEase(Ease::Linear);
    Begin();
    Seconds(0.8);  // at 8 of 20: the look-ahead point lies past the corner, at (10, 0, 3)
    // The look-ahead of 0.25 is 5 of the 20 units, so at 8 the target lies at 13. From (8, 0, 0)
    // to (10, 0, 3) the direction is 2 across and 3 forward, and the arc tangent of 2/3 is 33.69
    // degrees.
    EXPECT_NEAR(go->transform()->localEulerAngles.y, 33.69f, 0.05f);
}

TEST_F(PathTweenTest, PointsAndLengthAreKnownBeforeTheTweenStarts) {
    GameObject* go = GameObject::Create("planner");
    go->transform()->SetPosition({0, 0, 0});
    PathTween& path = TransformTweens::Path(*go->transform(), {{0, 0, 8}}, 1, PathType::Linear,
                                            PathMode::Ignore, 10, TweenSpace::World);
    // Asked for before Begin, so the path must be built on demand from the object's current
    // position: halfway from the origin to z = 8 is 4.
    ExpectNear(path.PathGetPoint(0.5f), {0, 0, 4});
    EXPECT_FLOAT_EQ(path.PathLength(), 8);
}

TEST_F(PathTweenTest, AnEmptyPathKeepsTheObjectInPlaceForItsDuration) {
    GameObject* go = GameObject::Create("still");
    go->transform()->SetPosition({1, 2, 3});
    bool completed = false;
    std::vector<int> waypoints;
    // With no points given, the standing position is the whole path. The tween still takes its
    // full second, reports waypoint 0 once, and has no direction to turn to, so the look-at must
    // leave the rotation at zero.
    PathTween& path = TransformTweens::Path(*go->transform(), {}, 1, PathType::CatmullRom, PathMode::Full3D,
                                            10, TweenSpace::World);
    path.SetLookAt(-1).OnComplete([&] { completed = true; }).OnWaypointChange([&](int i) {
        waypoints.push_back(i);
    });
    Begin();
    Seconds(0.5);
    ExpectNear(go->transform()->position(), {1, 2, 3});
    // Having no distance to cover must not end the tween early, since code waiting for completion
    // relies on the duration.
    EXPECT_FALSE(completed);
    Seconds(0.5);
    EXPECT_TRUE(completed);
    EXPECT_EQ(waypoints, std::vector<int>{0});
    ExpectNear(go->transform()->localEulerAngles, {0, 0, 0});
}

TEST_F(PathTweenTest, UnknownPathTypeAndModeFallBack) {
    LogCapture log;
    GameObject* go = GameObject::Create("odd");
    // Both casts give numbers that name no enumerator; the tween must still be created, with
    // usable settings in their place.
    PathTween& path = TransformTweens::Path(*go->transform(), {{1, 0, 0}}, 1, static_cast<PathType>(7),
                                            static_cast<PathMode>(-3), 10, TweenSpace::World);
    EXPECT_EQ(path.GetPathType(), PathType::Linear);
    EXPECT_EQ(path.GetPathMode(), PathMode::Ignore);
    EXPECT_TRUE(log.Contains("Unknown path type 7"));
}

TEST_F(PathTweenTest, RotationModesChooseTheWayRound) {
    struct Case {
        RotateMode mode;
        Vector3 end;
        float expectedY;  // after half of the tween, starting from 350 degrees about y
    };
    // From 350 to 10 degrees, Shortest turns forward by 20, so halfway is 360. Full takes the
    // numbers as they are and turns back by 340, so halfway is 350 - 170 = 180. Relative adds 40
    // in all, so halfway is 370. The angles are compared without wrapping, so 360 is not the same
    // as 0 here.
    const Case cases[] = {
        {RotateMode::Shortest, {0, 10, 0}, 360},
        {RotateMode::Full, {0, 10, 0}, 180},
        {RotateMode::Relative, {0, 40, 0}, 370},
    };
    std::vector<GameObject*> objects;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("spinner");
        go->transform()->localEulerAngles = {0, 350, 0};
        TransformTweens::Rotate(*go->transform(), c.end, 1, c.mode, TweenSpace::Local).SetEase(Ease::Linear);
        objects.push_back(go);
    }
    Begin();
    Seconds(0.5);
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_NEAR(objects[i]->transform()->localEulerAngles.y, cases[i].expectedY, 1e-2f) << i;
}

TEST_F(PathTweenTest, WorldRotationAndMoveAccountForTheParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->localPosition = {5, 0, 0};
    parent->transform()->localEulerAngles = {0, 0, 30};
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform(), false);
    // Three tweens run at once on one transform, each on a property of its own, so none may
    // disturb the others.
    TransformTweens::Rotate(*child->transform(), {0, 0, 90}, 1, RotateMode::Shortest, TweenSpace::World);
    TransformTweens::Move(*child->transform(), {20, 0, 0}, 1, TweenSpace::World);
    TransformTweens::Scale(*child->transform(), {2, 2, 2}, 1);
    Begin();
    Seconds(1);
    // The world target of 90 degrees less the parent's 30 leaves 60 for the child.
    ExpectNear(child->transform()->localEulerAngles, {0, 0, 60});
    ExpectNear(child->transform()->localPosition, {15, 0, 0});
    ExpectNear(child->transform()->localScale, {2, 2, 2});
}

}  // namespace
