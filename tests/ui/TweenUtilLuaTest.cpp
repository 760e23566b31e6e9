// TweenUtil as the scripts use it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GameDebug.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/TweenManager.h"
#include "lua/Binding.h"
#include "ui/TweenUtil.h"
#include "ui/Ui.h"

using namespace hall;

namespace {

// Gives each test an engine and a Lua state of its own. TweenUtil, GameDebug and TweenManager keep
// static state that outlives the fixture, so it is reset both before and after a test.
class TweenUtilLuaTest : public ::testing::Test {
  public:
    TweenUtilLuaTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::ResetForTests();
        TweenUtil::ResetForTests();
        engine::TweenManager::Init(false, true, engine::TweenLogLevel::Default);
        RegisterUi();
        lua.OpenBindings();
    }
    // The body runs before the members are destroyed, so TweenUtil lets go of its records while
    // the engine and the Lua state still exist.
    ~TweenUtilLuaTest() override {
        TweenUtil::ResetForTests();
        GameDebug::ResetForTests();
        engine::TweenManager::Init(false, true, engine::TweenLogLevel::Default);
    }
    // Takes one Lua expression and compares as text, so nil, booleans and numbers can all be
    // checked: a missing tween reads "nil". Each call is a chunk of its own and sees only globals,
    // which is why the scripts below keep what they check out of `local`.
    std::string Eval(const std::string& expression) {
        auto results = lua.DoString("return tostring(" + expression + ")");
        return results.empty() ? "" : results[0].AsString();
    }
    // At 30 frames a second, 0.5 is 15 frames. Rounding keeps a product just under a whole number
    // from losing a frame.
    void Seconds(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 30))); }

    // Declared before `lua`, so it is destroyed after it.
    engine::Engine engine;
    lua::State lua;
};

// Scripts can pass plain numbers for these, as the test with ease 99 does, so a renumbered value
// would pick another curve or mode without an error.
TEST_F(TweenUtilLuaTest, TheEnumerationsHaveTheirDocumentedNumbers) {
    EXPECT_EQ(Eval("Ease.Linear"), "0");
    EXPECT_EQ(Eval("Ease.OutQuad"), "5");
    EXPECT_EQ(Eval("Ease.InOutBounce"), "30");
    EXPECT_EQ(Eval("LoopType.Yoyo"), "1");
    EXPECT_EQ(Eval("PathType.CatmullRom"), "1");
    EXPECT_EQ(Eval("PathMode.SideView"), "3");
    EXPECT_EQ(Eval("RotateMode.Relative"), "2");
}

// Covers the whole way from script to tween and back: the `owner` table must return as the same
// table, and the transform must compare equal to the one read from the object.
TEST_F(TweenUtilLuaTest, AMoveWithCallbacksFromLua) {
    lua.DoString(R"(
        obj = GameObject("mover")
        tween = TweenUtil.DOMove(obj.transform, Vector3.New(10, 0, 0), 1)
        TweenUtil.SetEase(obj.transform, Ease.Linear)
        owner = {}
        TweenUtil.OnComplete(obj.transform, function(self, t) doneSelf = self; doneWith = t end, owner)
    )");
    EXPECT_EQ(Eval("TweenUtil.GetTween(obj.transform) ~= nil"), "true");
    // The first frame only shows the tween at its start. The 15 frames after it bring a linear
    // one-second move over 10 units to exactly 5.
    engine.RunFrame();
    Seconds(0.5);
    EXPECT_EQ(Eval("obj.transform.position.x"), "5");
    EXPECT_EQ(Eval("TweenUtil.IsPlaying(obj.transform)"), "true");
    Seconds(0.5);
    EXPECT_EQ(Eval("doneSelf == owner"), "true");
    EXPECT_EQ(Eval("doneWith == obj.transform"), "true");
    // A discarded tween reaches Lua as nil, not as a handle that leads nowhere, so scripts can
    // test it with a plain comparison.
    EXPECT_EQ(Eval("TweenUtil.GetTween(obj.transform)"), "nil");  // auto-killed
    EXPECT_EQ(Eval("TweenUtil.IsActive(obj.transform)"), "false");
}

TEST_F(TweenUtilLuaTest, PathsWaypointsAndArgumentsFromLua) {
    lua.DoString(R"(
        obj = GameObject("walker")
        TweenUtil.DOAddPath(Vector3.New(0, 0, 0))
        TweenUtil.DOAddPath(Vector3.New(0, 4, 0))
        local t = TweenUtil.DOPath(obj.transform, 1, PathType.Linear, PathMode.Ignore, 10, false)
        TweenUtil.SetEase(t, Ease.Linear)
        seen = {}
        TweenUtil.OnStepComplete(obj.transform, function(i) seen[#seen + 1] = i end)
        TweenUtil.OnComplete(t, function(a, b) args = a .. "," .. b end, {"x", 7})
        length = TweenUtil.GetPathLength(obj.transform)
        middle = TweenUtil.PathGetPoint(obj.transform, 0.5)
    )");
    // Both values were read before any frame ran. The points lie 4 apart, so the length is 4 and
    // the point at 0.5 has y = 2.
    EXPECT_EQ(Eval("length"), "4");
    EXPECT_EQ(Eval("middle.y"), "2");
    engine.RunFrame();
    Seconds(1);
    // The first point is where the object already stands. It adds nothing to the length but still
    // counts as a step, hence three calls for two points.
    EXPECT_EQ(Eval("table.concat(seen, ' ')"), "0 1 2");
    // The Lua table {"x", 7} is spread into separate arguments.
    EXPECT_EQ(Eval("args"), "x,7");
}

// The scale takes 0.5 s and the interval another 0.5, so "end" sits at 1 s, "front" at 0 and
// "middle" at 0.5. They are added in a different order than they fire, which shows that time
// decides.
TEST_F(TweenUtilLuaTest, ASequenceWithCallbacksFromLua) {
    lua.DoString(R"(
        a = GameObject("a")
        calls = {}
        local s = TweenUtil.Sequence()
        TweenUtil.Append(s, TweenUtil.DOScale(a.transform, Vector3.New(2, 2, 2), 0.5))
        TweenUtil.AppendInterval(s, 0.5)
        TweenUtil.AppendCallback(s, function() calls[#calls + 1] = "end" end)
        TweenUtil.PrependCallback(s, function() calls[#calls + 1] = "front" end)
        TweenUtil.InsertCallback(s, 0.5, function() calls[#calls + 1] = "middle" end)
    )");
    engine.RunFrame();
    Seconds(1);
    EXPECT_EQ(Eval("table.concat(calls, ' ')"), "front middle end");
    EXPECT_EQ(Eval("a.transform.localScale.x"), "2");
}

// The nil function and nil tweens must pass through without a Lua error, or the script would stop
// before its end. The capture is opened first because it has to see what the script logs.
TEST_F(TweenUtilLuaTest, BadValuesFromLuaAreHandled) {
    GameDebug::SetIsDebug(true);
    engine::LogCapture log;
    lua.DoString(R"(
        obj = GameObject("odd")
        TweenUtil.DOMove(obj.transform, Vector3.New(1, 0, 0), 1)
        TweenUtil.SetEase(obj.transform, 99)
        TweenUtil.OnComplete(obj.transform, nil)
        TweenUtil.Append(nil, nil)
    )");
    EXPECT_TRUE(log.Contains("Unknown ease 99"));
    EXPECT_EQ(Eval("TweenUtil.PathGetPoint(obj.transform, 0.5).x"), "0");  // not a path tween
    // An object without a tween gives 0 and the log line checked next; the move above has a tween,
    // only not one with a path.
    EXPECT_EQ(Eval("TweenUtil.GetPathLength(GameObject('none').transform)"), "0");
    EXPECT_TRUE(log.Contains("Tween is not exist "));
}

// Both tweens end in the same frame. The error in the first callback is counted and logged, and
// the second callback still runs.
TEST_F(TweenUtilLuaTest, AScriptErrorInACallbackIsAnErrorOfTheFrame) {
    lua.DoString(R"(
        obj = GameObject("faulty")
        TweenUtil.DOMove(obj.transform, Vector3.New(1, 0, 0), 0.5)
        TweenUtil.OnComplete(obj.transform, function() error("tween callback failed") end)
        other = GameObject("other")
        TweenUtil.DOMove(other.transform, Vector3.New(1, 0, 0), 0.5)
        TweenUtil.OnComplete(other.transform, function() otherDone = true end)
    )");
    engine::LogCapture log;
    engine.RunFrame();
    Seconds(0.5);
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    EXPECT_TRUE(log.Contains("tween callback failed"));
    EXPECT_EQ(Eval("otherDone"), "true");
}

}  // namespace
