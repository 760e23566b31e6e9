// TweenUtil's callbacks into the scripts (calls, arguments, release rules) and sequences.
#include "engine/tween/Sequence.h"
#include "ui/TweenUtilTestSupport.h"

using namespace hall;
using engine::Ease;
using engine::PathMode;
using engine::PathType;
using hall::testing::TweenUtilTest;

namespace {

using CallbackTest = TweenUtilTest;

// The cast needs the exact type held and throws std::bad_any_cast otherwise, so each use checks an
// argument's type as well as its value.
template <class T>
T ArgAs(const std::any& value) {
    return std::any_cast<T>(value);
}

// Two points are added, yet three steps are expected: the walker's starting place counts as
// waypoint 0 and the points as 1 and 2. The last step call comes before the completion call.
TEST_F(CallbackTest, CompletionCallsWithTheTransformThenReleasesTheStepFunction) {
    engine::Transform* t = Object("walker");
    auto f = Function("f");
    auto g = Function("g");
    TweenUtil::DOAddPath({10, 0, 0});
    TweenUtil::DOAddPath({20, 0, 0});
    TweenUtil::DOLocalPath(t, 1, PathType::Linear, PathMode::Ignore, 10);
    TweenUtil::SetEase(t, Ease::Linear);
    TweenUtil::OnStepComplete(t, g);
    TweenUtil::OnComplete(t, f);
    Begin();
    Seconds(1);
    // The completion function is released right after its call, and the step function after that,
    // although nobody replaced or removed it: completion ends the step record too.
    EXPECT_EQ(journal, (std::vector<std::string>{"g called", "g called", "g called", "f called", "f released",
                                                 "g released"}));
    std::vector<int> indices;
    for (auto& call : g->calls)
        indices.push_back(ArgAs<int>(call.at(0)));
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(f->calls.size(), 1u);
    ASSERT_EQ(f->calls[0].size(), 1u);
    EXPECT_EQ(ArgAs<engine::Transform*>(f->calls[0][0]), t);
    EXPECT_FALSE(TweenUtil::HasStepFunction(t));
}

// The optional third argument is put in front of the transform, so the function gets two arguments
// instead of one, in the order of a Lua method call.
TEST_F(CallbackTest, SelfComesFirstWhenGiven) {
    engine::Transform* t = Object("owner");
    auto f = Function("f");
    TweenUtil::DOMove(t, {1, 0, 0}, 0.5f);
    TweenUtil::OnComplete(t, f, std::any(std::string("self table")));
    Begin();
    Seconds(0.5);
    ASSERT_EQ(f->calls.size(), 1u);
    ASSERT_EQ(f->calls[0].size(), 2u);
    EXPECT_EQ(ArgAs<std::string>(f->calls[0][0]), "self table");
    EXPECT_EQ(ArgAs<engine::Transform*>(f->calls[0][1]), t);
}

// No frame runs here: the second OnStepComplete itself releases g1. There is one step record per
// transform, and g2 now holds it.
TEST_F(CallbackTest, ANewStepFunctionReleasesTheRecordedOne) {
    engine::Transform* t = Object("stepper");
    auto g1 = Function("g1");
    auto g2 = Function("g2");
    TweenUtil::DOMove(t, {1, 0, 0}, 1);
    TweenUtil::OnStepComplete(t, g1);
    TweenUtil::OnStepComplete(t, g2);
    EXPECT_EQ(journal, std::vector<std::string>{"g1 released"});
    EXPECT_FALSE(g2->IsReleased());
}

// An empty journal shows that the functions were neither called nor released: with no tween to
// bind to, they are left as they came.
TEST_F(CallbackTest, WithoutARegisteredTweenNothingIsBoundOrReleased) {
    engine::Transform* t = Object("bare");
    auto f = Function("f");
    auto g = Function("g");
    TweenUtil::OnComplete(t, f);
    TweenUtil::OnStepComplete(t, g);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(TweenUtil::HasStepFunction(t));
}

TEST_F(CallbackTest, ACompletionCallbackFiresOnceEvenWhenTheTweenIsReplayed) {
    engine::Transform* t = Object("replayed");
    auto f = Function("f");
    auto g = Function("g");
    TweenUtil::Tween h = TweenUtil::DOMove(t, {1, 0, 0}, 0.5f);
    // Without this the tween would be discarded at its first end, and there would be nothing to
    // play back and forth.
    TweenUtil::SetAutoKill(t, false);
    TweenUtil::OnComplete(t, f);
    Begin();
    Seconds(0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"f called", "f released"}));
    TweenUtil::OnStepComplete(t, g);  // recorded after the first completion
    TweenUtil::PlayBackWard(t);
    Seconds(0.5);
    // The tween reaches its end a second time. Had the completion handling run again, g would have
    // been released as in the first test; it is still recorded, so it did not.
    TweenUtil::PlayForward(t);
    Seconds(0.5);
    ASSERT_TRUE(h.Get());
    EXPECT_TRUE(h.Get()->IsComplete());
    EXPECT_EQ(journal, (std::vector<std::string>{"f called", "f released"}));  // nothing the second time
    EXPECT_TRUE(TweenUtil::HasStepFunction(t));
}

// This overload takes the tween's handle and a list of arguments. The list is passed as given,
// with no transform added.
TEST_F(CallbackTest, ATweensCompletionGetsTheGivenArguments) {
    engine::Transform* t = Object("argued");
    auto f = Function("f");
    TweenUtil::Tween h = TweenUtil::DOScale(t, {2, 2, 2}, 0.5f);
    TweenUtil::OnComplete(h, f, {std::any(1), std::any(std::string("two"))});
    Begin();
    Seconds(0.5);
    ASSERT_EQ(f->calls.size(), 1u);
    ASSERT_EQ(f->calls[0].size(), 2u);
    EXPECT_EQ(ArgAs<int>(f->calls[0][0]), 1);
    EXPECT_EQ(ArgAs<std::string>(f->calls[0][1]), "two");
    EXPECT_TRUE(f->IsReleased());
}

// Two ways to lose a completion function without a call: a second OnComplete releases the first at
// once, while Stop leads to the release of the second by the time the next frame has run.
TEST_F(CallbackTest, AReplacedOrUnfiredCompletionFunctionIsReleased) {
    engine::Transform* t = Object("fickle");
    auto first = Function("first");
    auto second = Function("second");
    TweenUtil::DOMove(t, {1, 0, 0}, 1);
    TweenUtil::OnComplete(t, first);
    TweenUtil::OnComplete(t, second);
    EXPECT_EQ(journal, std::vector<std::string>{"first released"});
    TweenUtil::Stop(t);
    Begin();  // the killed tween is discarded
    EXPECT_EQ(journal, (std::vector<std::string>{"first released", "second released"}));
    EXPECT_TRUE(second->calls.empty());
}

// The fake function notes its call before it throws, so "f called" still appears. The error is
// counted by the engine and both releases follow. g is released without a call, since a plain move
// reports no waypoints.
TEST_F(CallbackTest, AScriptErrorInACompletionIsReportedAndEverythingIsReleased) {
    engine::Transform* t = Object("faulty");
    auto f = Function("f");
    auto g = Function("g");
    f->raise = true;
    TweenUtil::DOMove(t, {1, 0, 0}, 0.5f);
    TweenUtil::OnStepComplete(t, g);
    TweenUtil::OnComplete(t, f);
    Begin();
    Seconds(0.5);
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"f called", "f released", "g released"}));
}

TEST_F(CallbackTest, SequencesPlaceTweensAndCallTheirCallbacksOnce) {
    engine::Transform* a = Object("a");
    engine::Transform* b = Object("b");
    TweenUtil::Tween s = TweenUtil::Sequence();
    TweenUtil::Tween moveA = TweenUtil::DOMove(a, {10, 0, 0}, 1);
    TweenUtil::SetEase(moveA, Ease::Linear);
    TweenUtil::Tween moveB = TweenUtil::DOMove(b, {10, 0, 0}, 1);
    TweenUtil::SetEase(moveB, Ease::Linear);
    // Append puts moveA at 0 to 1 s and Join starts moveB together with it. The appended interval
    // then brings the length to 1.5 s.
    TweenUtil::Append(s, moveA);
    TweenUtil::Join(s, moveB);
    TweenUtil::AppendInterval(s, 0.5f);
    // A prepended interval shifts what is already placed: the moves now run from 0.5 to 1.5 s and
    // the sequence lasts 2 s. "end" therefore lands at 2 s and "front" at 0.
    TweenUtil::PrependInterval(s, 0.5f);
    TweenUtil::AppendCallback(s, Function("end"));
    TweenUtil::PrependCallback(s, Function("front"));
    // The time counts from the sequence's start as it now stands, so 1 s is halfway through the
    // moves.
    TweenUtil::InsertCallback(s, 1, Function("at 1"));
    s.Get()->SetLoops(2);
    Begin();
    EXPECT_EQ(journal, (std::vector<std::string>{"front called", "front released"}));
    Seconds(1);  // 0.5 into both moves
    EXPECT_NEAR(a->position().x, 5, 1e-3f);
    EXPECT_NEAR(b->position().x, 5, 1e-3f);
    Seconds(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"front called", "front released", "at 1 called",
                                                 "at 1 released", "end called", "end released"}));
    // Two loops of 2 s make 4 s in all, and this reaches the end. The moves play again, but each
    // callback was released after its first call, so the journal keeps its six entries.
    Seconds(2);  // the second loop calls nothing
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_NEAR(a->position().x, 10, 1e-3f);
}

// Three kinds of unusable part or target are tried: a plain move as the sequence, a killed tween
// as the part, and an empty handle. None may change a sequence or raise an error.
TEST_F(CallbackTest, SequenceOperationsIgnoreWhatIsNotASequenceOrADiscardedTween) {
    engine::Transform* t = Object("x");
    TweenUtil::Tween move = TweenUtil::DOMove(t, {1, 0, 0}, 1);
    TweenUtil::Tween other = TweenUtil::DOMove(Object("y"), {1, 0, 0}, 1);
    TweenUtil::Append(move, other);  // a move is not a sequence
    TweenUtil::Tween s = TweenUtil::Sequence();
    TweenUtil::Stop(t);
    TweenUtil::Append(s, move);  // killed
    TweenUtil::Insert(s, 1, TweenUtil::Tween{});
    auto f = Function("f");
    // f is not taken over: the empty journal below shows it was not even released.
    TweenUtil::AppendCallback(move, f);
    EXPECT_FALSE(other.Get()->IsInSequence());
    EXPECT_EQ(s.As<engine::Sequence>()->PartCount(), 0u);
    EXPECT_TRUE(journal.empty());
}

// The two flags are recycling and safe mode. The log level is not a parameter here, yet Init sets
// it as well. TearDown puts the usual settings back.
TEST_F(CallbackTest, InitSetsTheTweenEngine) {
    TweenUtil::Init(true, false);
    EXPECT_TRUE(engine::TweenManager::RecycleTweens());
    EXPECT_FALSE(engine::TweenManager::SafeMode());
    EXPECT_EQ(engine::TweenManager::LogLevel(), engine::TweenLogLevel::ErrorsOnly);
}

}  // namespace
