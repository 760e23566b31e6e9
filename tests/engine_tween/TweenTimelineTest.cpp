// Values, loops, directions and callbacks of single tweens on the virtual clock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine_tween/TweenTestSupport.h"

using namespace hall::engine;
using hall::engine::testing::TweenTest;

namespace {

using TimelineTest = TweenTest;

TEST_F(TimelineTest, ValuesFollowTheEaseAtKnownTimes) {
    struct Case {
        Ease ease;
        double at;       // cases in order of time
        float expected;  // of a tween from 0 to 10 over 1 s
        // Each case holds the float its own tween writes, so all tweens can run side by side on
        // one clock.
        float value = 0;
    };
    // Expected values are 10 times the eased fraction: InQuad at 0.5 gives 0.25, so 2.5; OutCubic
    // gives 1 - 0.125, so 8.75; InCubic at 0.8 gives 0.512, so 5.12.
    Case cases[] = {
        {Ease::Linear, 0.2, 2},           {Ease::Linear, 0.5, 5},      {Ease::InQuad, 0.5, 2.5},
        {Ease::OutQuad, 0.5, 7.5},        {Ease::OutCubic, 0.5, 8.75}, {Ease::InOutSine, 0.5, 5},
        {Ease::OutBounce, 0.5, 7.65625f}, {Ease::InCubic, 0.8, 5.12f}, {Ease::Linear, 1.0, 10},
    };
    // By reference, because the tween goes on writing to c.value after the loop; a copy would be
    // gone by then.
    for (Case& c : cases)
        FloatTween(c.value, 10, 1).SetEase(c.ease);
    Begin();
    double now = 0;
    for (Case& c : cases) {
        // Only the difference is run, so the cases must stay sorted by time. Two cases at the same
        // time run 0 frames between them.
        Seconds(c.at - now);
        now = c.at;
        EXPECT_NEAR(c.value, c.expected, 1e-4f) << "ease " << static_cast<int>(c.ease) << " at " << c.at;
    }
}

TEST_F(TimelineTest, TheStartIsReadWhenTheTweenFirstPlaysAfterItsDelay) {
    float value = 0;
    FloatTween(value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Begin();
    // Still inside the 0.5 s delay, so the tween has neither read nor written the float.
    Seconds(0.4);
    EXPECT_EQ(value, 0);
    value = 4;  // changed during the delay: the tween starts from here
    Seconds(0.1);
    EXPECT_NEAR(value, 4, 1e-4f);
    // Halfway from the new start: 4 + (10 - 4) * 0.5 = 7. A start read when the tween was made
    // would give 5.
    Seconds(0.5);
    EXPECT_NEAR(value, 7, 1e-4f);
}

TEST_F(TimelineTest, CompletionCallsBackOnceAndAutoKillDiscardsTheTween) {
    float value = 0;
    int completions = 0;
    TweenHandle handle = FloatTween(value, 10, 1).OnComplete([&] { ++completions; }).Handle();
    Begin();
    // One frame short of the end, as a second is 30 frames. The next frame completes the tween,
    // sets the value to exactly 10 and kills it.
    Seconds(29.0 / 30);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(handle.Get()->IsPlaying());
    Seconds(1.0 / 30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(handle.Get(), nullptr);
    Seconds(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TimelineTest, LoopKindsShapeTheSecondLoop) {
    struct Case {
        LoopType type;
        double at;       // cases in order of time
        float expected;  // two loops of 0 to 10 over 1 s, linear
        float value = 0;
        int steps = 0;
    };
    // Restart begins again at 0, so 1.2 s gives 2. Yoyo runs back from 10, giving 8, and ends at
    // 0. Incremental adds the first loop's 10, so 1.5 s gives 15 and the end is 20.
    Case cases[] = {
        {LoopType::Restart, 1.2, 2},      {LoopType::Yoyo, 1.2, 8}, {LoopType::Restart, 1.5, 5},
        {LoopType::Incremental, 1.5, 15}, {LoopType::Yoyo, 2.0, 0}, {LoopType::Incremental, 2.0, 20},
        {LoopType::Restart, 2.0, 10},
    };
    // The callback captures c by reference as well, so the cases have to stay where they are until
    // the last frame.
    for (Case& c : cases)
        FloatTween(c.value, 10, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&c] {
            ++c.steps;
        });
    Begin();
    double now = 0;
    for (Case& c : cases) {
        Seconds(c.at - now);
        now = c.at;
        EXPECT_NEAR(c.value, c.expected, 1e-3f) << "loop type " << static_cast<int>(c.type) << " at " << c.at;
        // A step is counted as each loop ends, the last one included: 1 after the first second, 2
        // at 2 s.
        EXPECT_EQ(c.steps, c.at >= 2 ? 2 : 1) << "loop type " << static_cast<int>(c.type) << " at " << c.at;
    }
}

TEST_F(TimelineTest, EndlessLoopsNeverComplete) {
    float value = 0;
    int steps = 0;
    bool completed = false;
    TweenHandle handle = FloatTween(value, 10, 1)
                             .SetEase(Ease::Linear)
                             .SetLoops(-1)
                             .OnStepComplete([&] { ++steps; })
                             .OnComplete([&] { completed = true; })
                             .Handle();
    Begin();
    // Ten whole loops and half of the eleventh.
    Seconds(10.5);
    EXPECT_NEAR(value, 5, 1e-3f);
    EXPECT_EQ(steps, 10);
    EXPECT_FALSE(completed);
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_TRUE(std::isinf(handle.Get()->FullDuration()));
}

TEST_F(TimelineTest, TimeScaleSpeedsTheTweenUp) {
    float value = 0;
    FloatTween(value, 10, 1).SetEase(Ease::Linear).SetTimeScale(2);
    Begin();
    // 0.2 s on the clock counts as 0.4 s for the tween, giving 4. After 0.5 s it has played its
    // full second.
    Seconds(0.2);
    EXPECT_NEAR(value, 4, 1e-4f);
    Seconds(0.3);
    EXPECT_EQ(value, 10);
}

TEST_F(TimelineTest, KillWithAndWithoutCompleting) {
    float plain = 0, completed = 0;
    std::vector<std::string> events;
    Tween& a = FloatTween(plain, 10, 1).SetEase(Ease::Linear);
    a.OnComplete([&] { events.push_back("a complete"); }).OnKill([&] { events.push_back("a killed"); });
    Tween& b = FloatTween(completed, 10, 1).SetEase(Ease::Linear);
    b.OnComplete([&] { events.push_back("b complete"); }).OnKill([&] { events.push_back("b killed"); });
    // Handles are taken while both tweens live. They turn null after the kill, whereas the
    // references a and b must not be used once an update has discarded the tweens.
    TweenHandle ha = a.Handle(), hb = b.Handle();
    Begin();
    Seconds(0.5);
    ha.Get()->Kill();
    // With true the tween first jumps to its end and calls its completion callback, then the kill
    // callback. A plain Kill leaves the value where it was and skips completion.
    hb.Get()->Kill(true);
    EXPECT_NEAR(plain, 5, 1e-4f);
    EXPECT_EQ(completed, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"a killed", "b complete", "b killed"}));
    EXPECT_EQ(ha.Get(), nullptr);
    EXPECT_EQ(hb.Get(), nullptr);
    Seconds(1);
    EXPECT_NEAR(plain, 5, 1e-4f);
}

TEST_F(TimelineTest, PauseHoldsAndPlayGoesOn) {
    float value = 0;
    TweenHandle h = FloatTween(value, 10, 1).SetEase(Ease::Linear).Handle();
    Begin();
    Seconds(0.5);
    h.Get()->Pause();
    EXPECT_FALSE(h.Get()->IsPlaying());
    // A paused second doesn't count: after Play the tween goes on from 0.5 s, so 0.2 s more gives
    // 7.
    Seconds(1);
    EXPECT_NEAR(value, 5, 1e-4f);
    h.Get()->Play();
    Seconds(0.2);
    EXPECT_NEAR(value, 7, 1e-4f);
}

TEST_F(TimelineTest, PlayingBackwardsStopsAtTheStart) {
    float value = 0;
    bool completed = false;
    TweenHandle h =
        FloatTween(value, 10, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; }).Handle();
    Begin();
    Seconds(0.5);
    h.Get()->PlayBackwards();
    Seconds(0.2);
    EXPECT_NEAR(value, 3, 1e-4f);
    // The start is reached after 0.3 s of this, and the tween stops there. Auto-kill applies only
    // to completing at the far end, so the handle stays valid and the tween can be played again.
    Seconds(0.5);
    EXPECT_EQ(value, 0);
    ASSERT_NE(h.Get(), nullptr);
    EXPECT_FALSE(h.Get()->IsPlaying());
    EXPECT_TRUE(h.Get()->IsActive());
    h.Get()->PlayBackwards();  // already at the start
    EXPECT_FALSE(h.Get()->IsPlaying());
    // From 0 the whole second is needed again, and this time the tween completes.
    h.Get()->PlayForward();
    Seconds(1);
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(completed);
}

TEST_F(TimelineTest, ATweenKeptAfterCompletingCanBeReplayed) {
    float value = 0;
    int completions = 0;
    TweenHandle h = FloatTween(value, 10, 1)
                        .SetEase(Ease::Linear)
                        .SetAutoKill(false)
                        .OnComplete([&] { ++completions; })
                        .Handle();
    Begin();
    Seconds(1);
    ASSERT_NE(h.Get(), nullptr);
    EXPECT_TRUE(h.Get()->IsComplete());
    EXPECT_FALSE(h.Get()->IsPlaying());
    h.Get()->PlayForward();  // already at the end
    EXPECT_FALSE(h.Get()->IsPlaying());
    h.Get()->PlayBackwards();
    Seconds(0.5);
    EXPECT_NEAR(value, 5, 1e-4f);
    // Sends the tween forward from its start whatever its direction was. Of the runs here only the
    // two forward ones count as completions; the backward one doesn't.
    h.Get()->Restart();
    EXPECT_EQ(value, 0);  // values go back at once
    Seconds(1);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completions, 2);
}

TEST_F(TimelineTest, RestartRunsTheDelayAgainUnlessAskedNotTo) {
    float value = 0;
    TweenHandle h = FloatTween(value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).Handle();
    Begin();
    // 0.5 s of delay and 0.5 s of play.
    Seconds(1);
    EXPECT_NEAR(value, 5, 1e-4f);
    h.Get()->Restart();
    // Still in the repeated delay. Restart(false) skips it, so the same 0.2 s then gives 2.
    Seconds(0.2);
    EXPECT_EQ(value, 0);
    h.Get()->Restart(false);
    Seconds(0.2);
    EXPECT_NEAR(value, 2, 1e-4f);
}

TEST_F(TimelineTest, RewindGoesBackAndWaits) {
    float value = 0;
    TweenHandle h = FloatTween(value, 10, 1).SetEase(Ease::Linear).Handle();
    Begin();
    Seconds(0.5);
    // Unlike Restart, this leaves the tween paused, so the next half second changes nothing.
    h.Get()->Rewind();
    EXPECT_EQ(value, 0);
    Seconds(0.5);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(h.Get()->IsPlaying());
}

TEST_F(TimelineTest, ZeroOrNegativeDurationCompletesOnTheFirstUpdate) {
    float zero = 0, negative = 0;
    int completions = 0;
    FloatTween(zero, 10, 0).SetLoops(3).OnComplete([&] { ++completions; });
    // A negative duration acts as zero. Without a length the loop count has no effect either: even
    // -1, endless for other tweens, completes once in the first frame.
    FloatTween(negative, 10, -2).SetLoops(-1).OnComplete([&] { ++completions; });
    Begin();
    EXPECT_EQ(zero, 10);
    EXPECT_EQ(negative, 10);
    EXPECT_EQ(completions, 2);
    Seconds(1);
    EXPECT_EQ(completions, 2);
}

TEST_F(TimelineTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    float value = 0;
    bool completed = false;
    TweenHandle h = FloatTween(value, 10, 1)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1)
                        .OnComplete([&] { completed = true; })
                        .Handle();
    Begin();
    Seconds(2.5);
    // 2.5 s is the middle of the third loop. As there is no last loop to jump to, the value goes
    // to the end of this one.
    h.Get()->Complete();
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(completed);
    EXPECT_EQ(h.Get(), nullptr);  // auto-killed
}

TEST_F(TimelineTest, UnknownEaseAndLoopValuesAreRefused) {
    LogCapture log;
    float value = 0;
    Tween& t = FloatTween(value, 10, 1).SetEase(Ease::InQuad);
    // A cast can carry a number that no enumerator has. The setter logs it and keeps the earlier
    // ease, so the curve at 0.5 s is still InQuad's 2.5.
    t.SetEase(static_cast<Ease>(77));
    EXPECT_EQ(t.GetEase(), Ease::InQuad);
    t.SetLoops(2, static_cast<LoopType>(9));
    EXPECT_EQ(t.GetLoopType(), LoopType::Restart);
    EXPECT_TRUE(log.Contains("Unknown ease value 77"));
    Begin();
    Seconds(0.5);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
}

TEST_F(TimelineTest, AFailingCallbackIsReportedAndTheOthersGoOn) {
    float a = 0, b = 0;
    // Both tweens finish in the same frame. The exception must not leave the update, or b's
    // callback would be lost; the engine counts it instead, and a already holds its end value.
    FloatTween(a, 1, 0.5f).OnComplete([] { throw std::runtime_error("boom"); });
    bool bCompleted = false;
    FloatTween(b, 1, 0.5f).OnComplete([&] { bCompleted = true; });
    Begin();
    Seconds(0.5);
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    EXPECT_TRUE(bCompleted);
    EXPECT_EQ(a, 1);
}

}  // namespace
