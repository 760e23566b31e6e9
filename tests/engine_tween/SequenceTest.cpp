/*
 * Checks how a sequence places its parts, plays, loops, refuses unfit ones and controls their
 * lifetime, on the fixture's virtual 30 fps clock. A test adds the parts first, calls Begin for
 * the frame that shows the sequence at time 0, then steps with Seconds and reads the plain floats
 * the parts write. That order matters, since a sequence that has started refuses further parts.
 * Callbacks made with Note all append to one list in the fixture, so a single comparison checks
 * both how often and in what order they fired.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine_tween/TweenTestSupport.h"

using namespace hall::engine;
using hall::engine::testing::TweenTest;

namespace {

class SequenceTest : public TweenTest {
  public:
    // Linear easing from 0 makes expected values plain fractions: end 10, a quarter of the way,
    // gives 2.5. The tween keeps a reference to value, so the float must outlive its updates.
    Tween& Linear(float& value, float end, float duration) {
        return FloatTween(value, end, duration).SetEase(Ease::Linear);
    }
    Sequence& NewSequence() { return TweenManager::Instance().CreateSequence(); }
    std::vector<std::string> events;
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(SequenceTest, PartsArePlacedByAppendJoinPrependAndInsert) {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    Sequence& s = NewSequence();
    // Join starts b together with a, the last appended part, and Prepend then shifts both by 1 s.
    // The insert moves the end from 3 to 3.5 and the interval moves it to 4, so e runs 4..5.
    ASSERT_TRUE(s.Append(Linear(a, 10, 1)));        // 1..2 after the prepend
    ASSERT_TRUE(s.Join(Linear(b, 10, 2)));          // 1..3
    ASSERT_TRUE(s.Prepend(Linear(c, 10, 1)));       // 0..1
    ASSERT_TRUE(s.Insert(2.5f, Linear(d, 10, 1)));  // 2.5..3.5
    ASSERT_TRUE(s.AppendInterval(0.5f));
    ASSERT_TRUE(s.Append(Linear(e, 10, 1)));  // 4..5
    EXPECT_FLOAT_EQ(s.Duration(), 5);
    TweenHandle hs = s.Handle();
    Begin();
    Seconds(0.5);
    EXPECT_NEAR(c, 5, 1e-3f);
    EXPECT_EQ(a, 0);
    // Here a is halfway through 1..2 and b a quarter of the way through 1..3.
    Seconds(1);  // 1.5
    EXPECT_EQ(c, 10);
    EXPECT_NEAR(a, 5, 1e-3f);
    EXPECT_NEAR(b, 2.5f, 1e-3f);
    Seconds(1.5);  // 3
    EXPECT_EQ(b, 10);
    EXPECT_NEAR(d, 5, 1e-3f);
    EXPECT_EQ(e, 0);
    Seconds(1.5);  // 4.5
    EXPECT_NEAR(e, 5, 1e-3f);
    Seconds(0.5);
    EXPECT_FALSE(hs);  // auto-killed with its parts
}

TEST_F(SequenceTest, CallbacksFireOnceWhenThePlayheadPassesThem) {
    float a = 0;
    Sequence& s = NewSequence();
    s.Append(Linear(a, 10, 1));
    s.AppendCallback(Note("end"));
    // A callback has no length, so prepending one shifts nothing: "front" sits at 0 and fires in
    // the Begin frame, while "end" stays at 1, ahead of the completion callback.
    s.PrependCallback(Note("front"));
    s.InsertCallback(0.5f, Note("middle"));
    s.OnComplete(Note("complete"));
    Begin();
    EXPECT_EQ(events, std::vector<std::string>{"front"});
    Seconds(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"front", "middle"}));
    Seconds(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"front", "middle", "end", "complete"}));
}

TEST_F(SequenceTest, ALoopedSequenceReplaysItsPartsAndCallbacks) {
    float a = 0, b = 0;
    Sequence& s = NewSequence();
    s.Append(Linear(a, 10, 1));
    s.Append(Linear(b, 10, 1));
    s.AppendCallback(Note("end"));
    s.SetLoops(2);
    Begin();
    // One pass lasts 2 s, so this is 0.5 s into the second: a is at 5 again and "end" has fired
    // once, at 2 s.
    Seconds(2.5);
    EXPECT_NEAR(a, 5, 1e-3f);
    EXPECT_EQ(b, 0);  // rewound for the second pass
    EXPECT_EQ(events, std::vector<std::string>{"end"});
    Seconds(1.5);
    EXPECT_EQ(events, (std::vector<std::string>{"end", "end"}));
    EXPECT_EQ(b, 10);
}

TEST_F(SequenceTest, AYoyoSequencePlaysItsPartsBackwards) {
    float a = 0;
    Sequence& s = NewSequence();
    s.Append(Linear(a, 10, 1));
    s.SetLoops(2, LoopType::Yoyo);
    Begin();
    // 0.2 s into the backward pass: 10 - 2 = 8.
    Seconds(1.2);
    EXPECT_NEAR(a, 8, 1e-3f);
    Seconds(0.8);
    EXPECT_EQ(a, 0);
}

TEST_F(SequenceTest, APartReadsItsStartWhenTheSequenceReachesIt) {
    float value = 0;
    Sequence& s = NewSequence();
    s.Append(Linear(value, 10, 1));
    // Had the start been read while building, this part would run from 0 to 0 and the check at 1.5
    // s would find 0, not 5.
    s.Append(Linear(value, 0, 1));  // starts from 10, where the first part left it
    Begin();
    Seconds(1.5);
    EXPECT_NEAR(value, 5, 1e-3f);
}

TEST_F(SequenceTest, LockedSequencesAndUnfitPartsAreRefused) {
    LogCapture log;
    float a = 0, b = 0, c = 0, d = 0;
    Sequence& s = NewSequence();
    s.Append(Linear(a, 1, 1));
    TweenHandle hs = s.Handle();
    TweenHandle started = Linear(b, 1, 1).Handle();
    Begin();  // the sequence and `started` start here
    EXPECT_FALSE(hs.As<Sequence>()->Append(Linear(c, 1, 1)));
    EXPECT_TRUE(log.Contains("the sequence has started and is locked"));

    Sequence& other = NewSequence();
    EXPECT_FALSE(other.Append(*started.Get()));
    EXPECT_TRUE(log.Contains("has already started"));
    EXPECT_FALSE(other.Append(other));
    EXPECT_TRUE(log.Contains("cannot contain itself"));
    // Kill leaves the object in place until the next update discards it, so the reference can
    // still be passed to Append.
    Tween& killed = Linear(d, 1, 1);
    killed.Kill();
    EXPECT_FALSE(other.Append(killed));
    EXPECT_TRUE(log.Contains("was killed"));
    EXPECT_EQ(other.PartCount(), 0u);
}

TEST_F(SequenceTest, PartsBelongToTheSequence) {
    LogCapture log;
    float a = 0;
    Sequence& s = NewSequence();
    Tween& part = Linear(a, 10, 1);
    TweenHandle hp = part.Handle();
    s.Append(part);
    EXPECT_FALSE(s.Append(part));
    // Neither this pause nor the second append takes hold: the part is still playing 0.5 s in,
    // because its play state follows the sequence.
    part.Pause();
    EXPECT_TRUE(log.Contains("inside a sequence"));
    Begin();
    Seconds(0.5);
    EXPECT_NEAR(a, 5, 1e-3f);
    EXPECT_TRUE(hp.Get()->IsPlaying());
    s.Pause();
    EXPECT_FALSE(hp.Get()->IsPlaying());
    s.Kill();
    EXPECT_EQ(hp.Get(), nullptr);
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsIt) {
    float a = 0, b = 0;
    Sequence& s = NewSequence();
    TweenHandle hs = s.Handle();
    s.Append(Linear(a, 10, 1));
    // The callback sits at 1 s, between the two parts. It ends the sequence from within its own
    // update, so a has reached 10 and b is never written.
    s.AppendCallback([&] { hs.Get()->Kill(); });
    s.Append(Linear(b, 10, 1));
    Begin();
    Seconds(1.5);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(hs.Get(), nullptr);
}

TEST_F(SequenceTest, AnEmptySequenceOfCallbacksCompletesAtOnce) {
    Sequence& s = NewSequence();
    s.AppendCallback(Note("one"));
    s.AppendCallback(Note("two"));
    s.OnComplete(Note("complete"));
    // The total length is 0, so this one frame runs both callbacks in the order they were added
    // and then completes.
    Begin();
    EXPECT_EQ(events, (std::vector<std::string>{"one", "two", "complete"}));
}

}  // namespace
