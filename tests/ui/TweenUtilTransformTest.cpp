// TweenUtil's transform and path tweens and the control operations by transform.
#include "engine/tween/PathTween.h"
#include "ui/TweenUtilTestSupport.h"

using namespace hall;
using engine::Ease;
using engine::PathMode;
using engine::PathType;
using hall::testing::ExpectNear;
using hall::testing::TweenUtilTest;

namespace {

using TransformTweenTest = TweenUtilTest;

// The registry holds one entry per transform, so the second DOMove takes it over without ending
// the first tween. Stop goes through the entry and kills the second; the first can then be reached
// only by its handle and runs on to x = 10.
TEST_F(TransformTweenTest, ASecondMoveReplacesTheEntryAndStopReachesOnlyIt) {
    engine::Transform* t = Object("mover");
    TweenUtil::Tween first = TweenUtil::DOMove(t, {10, 0, 0}, 1);
    TweenUtil::Tween second = TweenUtil::DOMove(t, {0, 10, 0}, 2);
    EXPECT_EQ(TweenUtil::GetTween(t), second);
    Begin();
    Seconds(0.5);
    TweenUtil::Stop(t);
    EXPECT_FALSE(second.Get());
    ASSERT_TRUE(first.Get());
    EXPECT_TRUE(first.Get()->IsPlaying());
    Seconds(0.5);
    EXPECT_FALSE(first.Get());  // ran to its end
    EXPECT_NEAR(t->position().x, 10, 1e-3f);
}

// DOLocalRotate takes over the entry in all three cases, but kills the earlier tween only if that
// one is playing at the moment.
TEST_F(TransformTweenTest, LocalRotateKillsTheRegisteredTweenOnlyWhilePlaying) {
    struct Case {
        const char* name;
        bool pause;
        bool finish;
        bool killed;
    };
    for (const Case& c : {Case{"playing", false, false, true}, Case{"paused", true, false, false},
                          Case{"finished", false, true, false}}) {
        engine::Transform* t = Object(c.name);
        TweenUtil::Tween previous = TweenUtil::DOMove(t, {5, 0, 0}, 1);
        // Keeps the finished tween in existence; otherwise its handle would be empty in that case
        // too and look like a kill.
        TweenUtil::SetAutoKill(t, false);
        Begin();
        if (c.pause) TweenUtil::Pause(t);
        Seconds(c.finish ? 1 : 0.5);
        TweenUtil::Tween rotation = TweenUtil::DOLocalRotate(t, {0, 90, 0}, 1);
        EXPECT_EQ(!previous.Get(), c.killed) << c.name;
        EXPECT_EQ(TweenUtil::GetTween(t), rotation) << c.name;
        // The rotation is a new tween, so it needs its own starting frame before the second that
        // takes it to 90 degrees.
        Begin();
        Seconds(1);
        EXPECT_NEAR(t->localEulerAngles.y, 90, 1e-3f) << c.name;
    }
}

TEST_F(TransformTweenTest, ThreePendingPointsThenAPathThenAnEmptyLocalPath) {
    engine::Transform* t = Object("walker", {50, 50, 50});
    std::vector<int> waypoints;
    TweenUtil::DOAddPath({0, 0, 0});
    TweenUtil::DOAddPath({10, 0, 0});
    TweenUtil::DOAddPath({10, 10, 0});
    // DOPath uses up the pending points and moves the object from (50, 50, 50) to the first one,
    // so the way there is not part of the length: 10 along x and 10 along y make 20.
    TweenUtil::DOPath(t, 2, PathType::Linear, PathMode::Full3D, 10, true);
    ExpectNear(t->position(), {0, 0, 0});  // on the first point at once
    EXPECT_TRUE(TweenUtil::PathList().empty());
    TweenUtil::SetEase(t, Ease::Linear);
    EXPECT_FLOAT_EQ(TweenUtil::GetPathLength(t), 20);
    Begin();
    // Linear over 2 s means 10 units a second, so half a second gives x = 5. Facing +x is a yaw of
    // 90 degrees.
    Seconds(0.5);
    ExpectNear(t->position(), {5, 0, 0});
    EXPECT_NEAR(t->localEulerAngles.y, 90, 1e-2f);  // looking along the path
    Seconds(1.5);
    ExpectNear(t->position(), {10, 10, 0});

    // No points are pending now. The call still gives a real tween, of length 0, which leaves the
    // object in place for its whole second.
    TweenUtil::Tween empty = TweenUtil::DOLocalPath(t, 1, PathType::CatmullRom, PathMode::Ignore, 10);
    ASSERT_TRUE(empty.Get());
    EXPECT_EQ(TweenUtil::GetPathLength(t), 0);
    Begin();
    Seconds(1);
    ExpectNear(t->position(), {10, 10, 0});
}

// No frame is run: the call that makes the path switches the object on, not the first update.
TEST_F(TransformTweenTest, PathsActivateTheirObject) {
    engine::Transform* t = Object("hidden");
    t->gameObject()->SetActive(false);
    TweenUtil::DOAddPath({1, 0, 0});
    TweenUtil::DOLocalPath(t, 1, PathType::Linear, PathMode::Ignore, 10);
    EXPECT_TRUE(t->gameObject()->activeSelf());
}

// This variant takes its points as an argument, so the pending list must keep its one entry. The
// object jumps from (9, 9, 9) to the first given point at once.
TEST_F(TransformTweenTest, AGivenPathStartsOnItsFirstPointAndLeavesThePendingOnesAlone) {
    engine::Transform* t = Object("given", {9, 9, 9});
    TweenUtil::DOAddPath({7, 7, 7});
    TweenUtil::Tween h = TweenUtil::DOLocalPath_E(t, 1, PathType::Linear, PathMode::TopDown, 10,
                                                  {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    ExpectNear(t->position(), {0, 0, 0});
    EXPECT_EQ(TweenUtil::PathList().size(), 1u);
    // As gives null for another kind of tween, so the pointer is checked before use.
    auto* path = h.As<engine::PathTween>();
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->AutoKill());
    EXPECT_TRUE(path->OrientsAlongPath());
    EXPECT_EQ(path->Space(), engine::TweenSpace::Local);
    // The path is 20 long and 0.75 of it is 15: 10 along z to the corner, then 5 along x.
    ExpectNear(TweenUtil::PathGetPoint(t, 0.75f), {5, 0, 10});
}

// After Stop the entry leads to no living tween, so each of the three controls must leave things
// as they are.
TEST_F(TransformTweenTest, PlayForwardAfterAKillDoesNothing) {
    engine::Transform* t = Object("stopped");
    TweenUtil::DOMove(t, {10, 0, 0}, 1);
    Begin();
    Seconds(0.5);
    TweenUtil::Stop(t);
    TweenUtil::PlayForward(t);
    TweenUtil::PlayBackWard(t);
    TweenUtil::Restart(t);
    EXPECT_FALSE(TweenUtil::IsActive(t));
    EXPECT_FALSE(TweenUtil::IsPlaying(t));
    EXPECT_FALSE(TweenUtil::GetTween(t));
    // Compared exactly, without a tolerance: not even a small step is allowed once the tween is
    // dead.
    const float x = t->position().x;
    Seconds(0.5);
    EXPECT_EQ(t->position().x, x);
}

// Half a second before the pause and 0.2 s after it give x = 7. The time spent paused does not
// count, and a rewind to the start would give 2.
TEST_F(TransformTweenTest, RestartAfterPauseGoesOnFromWhereItStood) {
    engine::Transform* t = Object("paused");
    TweenUtil::DOLocalMove(t, {10, 0, 0}, 1);
    TweenUtil::SetEase(t, Ease::Linear);
    Begin();
    Seconds(0.5);
    TweenUtil::Pause(t);
    EXPECT_FALSE(TweenUtil::IsPlaying(t));
    EXPECT_TRUE(TweenUtil::IsActive(t));
    Seconds(0.5);
    TweenUtil::Restart(t);
    Seconds(0.2);
    EXPECT_NEAR(t->localPosition.x, 7, 1e-3f);
}

TEST_F(TransformTweenTest, ControlsReachTheRegisteredTween) {
    engine::Transform* t = Object("controlled");
    TweenUtil::DOScale(t, {3, 3, 3}, 1);
    TweenUtil::SetEase(t, Ease::Linear);
    TweenUtil::SetSpeed(t, 2);
    TweenUtil::SetLoops(t, 2);
    TweenUtil::SetAutoKill(t, false);
    Begin();
    // The 24 frames are 0.8 s, doubled by the speed. The scale runs from 1 to 3, so 0.6 of the
    // loop is 2.2.
    Seconds(0.75 + 0.05);  // 1.6 s of tween time: the second loop at 0.6
    EXPECT_NEAR(t->localScale.x, 1 + 2 * 0.6f, 1e-3f);
    // Another 0.4 s of tween time completes the second and last loop. The tween stays active and
    // can be played backward from its end.
    Seconds(0.2);
    EXPECT_TRUE(TweenUtil::IsActive(t));  // kept: auto-kill is off
    TweenUtil::PlayBackWard(t);
    EXPECT_TRUE(TweenUtil::IsPlaying(t));
}

TEST_F(TransformTweenTest, WithoutARegisteredTweenNothingHappens) {
    engine::LogCapture log;
    engine::Transform* t = Object("idle");
    // The lambdas capture nothing and so convert to plain function pointers. Each control runs
    // once with a transform that has no entry and once with null.
    std::vector<void (*)(engine::Transform*)> controls{
        [](engine::Transform* x) { TweenUtil::SetSpeed(x, 2); },
        [](engine::Transform* x) { TweenUtil::SetLoops(x, 3); },
        [](engine::Transform* x) { TweenUtil::SetEase(x, Ease::InQuad); },
        [](engine::Transform* x) { TweenUtil::SetAutoKill(x, false); },
        [](engine::Transform* x) { TweenUtil::PlayForward(x); },
        [](engine::Transform* x) { TweenUtil::PlayBackWard(x); },
        [](engine::Transform* x) { TweenUtil::Stop(x); },
        [](engine::Transform* x) { TweenUtil::Pause(x); },
        [](engine::Transform* x) { TweenUtil::Restart(x); },
        [](engine::Transform* x) { TweenUtil::Remove(x); },
    };
    for (auto* control : controls) {
        control(t);
        control(nullptr);
    }
    EXPECT_FALSE(TweenUtil::IsActive(t));
    EXPECT_FALSE(TweenUtil::IsPlaying(nullptr));
    EXPECT_FALSE(TweenUtil::GetTween(t));
    EXPECT_EQ(engine::TweenManager::Existing(), nullptr);  // nothing made a tween
    ExpectNear(TweenUtil::PathGetPoint(t, 0.5f), {0, 0, 0});
    EXPECT_EQ(TweenUtil::GetPathLength(t), 0);
    // One line each from PathGetPoint and GetPathLength; the controls above do not log this text.
    EXPECT_EQ(log.Count("Tween is not exist "), 2u);
    EXPECT_FALSE(TweenUtil::DOMove(nullptr, {1, 1, 1}, 1));
}

// With recycling on, the tween made for b can take the storage of a's finished one. The entry for
// a must then count as empty instead of leading to b's tween.
TEST_F(TransformTweenTest, ADiscardedTweensEntryIsNoTweenAndNeverReachesItsSuccessor) {
    TweenUtil::Init(true, true);  // recycling: the next tween reuses the storage
    engine::Transform* a = Object("a");
    engine::Transform* b = Object("b");
    TweenUtil::Tween old = TweenUtil::DOMove(a, {1, 0, 0}, 0.5f);
    ASSERT_TRUE(old.Get());
    Begin();
    Seconds(0.5);  // completes and is discarded
    Seconds(1.0 / 30);
    EXPECT_FALSE(old.Get());
    EXPECT_GT(engine::TweenManager::Instance().PooledCount(), 0u);
    TweenUtil::Tween fresh = TweenUtil::DOMove(b, {0, 10, 0}, 1);
    TweenUtil::SetEase(b, Ease::Linear);
    EXPECT_FALSE(TweenUtil::GetTween(a));
    EXPECT_FALSE(TweenUtil::IsActive(a));
    // Both calls go through a's outdated entry. Had they reached b's tween, it would be sped up or
    // dead, and y = 5 after half a second and a time scale of 1 would both fail.
    TweenUtil::SetSpeed(a, 100);
    TweenUtil::Stop(a);
    EXPECT_EQ(TweenUtil::RegisteredCount(), 2u);  // the entry itself stays until Remove
    Begin();
    Seconds(0.5);
    EXPECT_NEAR(b->position().y, 5, 1e-3f);
    EXPECT_EQ(fresh.Get()->TimeScale(), 1);
}

// The object goes away 0.2 s into a one-second move. `t` must not be used after DestroyImmediate,
// so what follows is checked through the journal alone.
TEST_F(TransformTweenTest, ATweenOfADestroyedObjectEndsAndItsEntryCountsAsNone) {
    engine::Transform* t = Object("doomed");
    auto f = Function("f");
    TweenUtil::DOMove(t, {10, 0, 0}, 1);
    TweenUtil::OnComplete(t, f);
    Begin();
    Seconds(0.2);
    engine::DestroyImmediate(t->gameObject());
    Seconds(0.1);
    // Ending this way is not a completion: the function is released without having been called.
    EXPECT_EQ(journal, std::vector<std::string>{"f released"});  // never called; not leaked
    EXPECT_TRUE(f->calls.empty());
}

// Both overloads are tried, by transform and by handle, with one value above the range and one
// below it. The ease set before them stays.
TEST_F(TransformTweenTest, AnUnknownEaseIsLoggedAndIgnored) {
    engine::LogCapture log;
    engine::Transform* t = Object("eased");
    TweenUtil::Tween h = TweenUtil::DOMove(t, {1, 0, 0}, 1);
    TweenUtil::SetEase(t, Ease::InCubic);
    TweenUtil::SetEase(t, static_cast<Ease>(1234));
    TweenUtil::SetEase(h, static_cast<Ease>(-5));
    EXPECT_EQ(h.Get()->GetEase(), Ease::InCubic);
    EXPECT_TRUE(log.Contains("Unknown ease 1234"));
    EXPECT_TRUE(log.Contains("Unknown ease -5"));
}

// Remove drops only the registry's entry. The handle stays valid and the move still reaches its
// end, in contrast to Stop, which kills the tween.
TEST_F(TransformTweenTest, RemoveForgetsTheEntryAndTheTweenGoesOn) {
    engine::Transform* t = Object("free");
    TweenUtil::Tween h = TweenUtil::DOMove(t, {10, 0, 0}, 1);
    TweenUtil::Remove(t);
    EXPECT_FALSE(TweenUtil::GetTween(t));
    EXPECT_TRUE(h.Get());
    Begin();
    Seconds(1);
    EXPECT_NEAR(t->position().x, 10, 1e-3f);
}

// ClearAll reaches less than its name suggests: entries and tweens go, and the tween manager with
// them, while recorded step functions and pending path points survive.
TEST_F(TransformTweenTest, ClearAllEmptiesTheRegistryAndTheTweenEngine) {
    engine::Transform* t = Object("cleared");
    TweenUtil::DOAddPath({1, 1, 1});
    TweenUtil::Tween h = TweenUtil::DOMove(t, {10, 0, 0}, 1);
    TweenUtil::OnStepComplete(t, Function("g"));
    TweenUtil::ClearAll();
    EXPECT_EQ(TweenUtil::RegisteredCount(), 0u);
    EXPECT_FALSE(h.Get());
    EXPECT_EQ(engine::TweenManager::Existing(), nullptr);
    EXPECT_TRUE(TweenUtil::HasStepFunction(t));  // the step record and the pending points stay
    EXPECT_EQ(TweenUtil::PathList().size(), 1u);
    // The manager does not exist at this point, so DOMove has to bring it back for the new tween.
    EXPECT_TRUE(TweenUtil::DOMove(t, {1, 0, 0}, 1).Get());  // and tweening goes on
}

}  // namespace
