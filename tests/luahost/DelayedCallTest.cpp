#include "LuaHostTestSupport.h"
#include "luahost/DelayedCallComponent.h"

namespace hall::test {
namespace {

struct ClockTag {};

// A started Lua manager, a DelayedCallComponent visible to Lua as `delayed`, and a call log
// that records the game time of each call.
class DelayedCallTest : public LuaHostTest {
  protected:
    DelayedCallTest() {
        DelayedCallComponent::seed = 0;
        manager = StartedManager();
        manager->Lua()->Class<ClockTag>("Clock").Static("Now",
                                                        [] { return engine::Engine::Current().time().time; });
        delayed = engine::GameObject::Create("Delayed")->AddComponent<DelayedCallComponent>();
        engine.RunFrame();  // started: ids from 1
        manager->Lua()->SetGlobal("delayed", lua::Value(delayed));
        Lua("calls = {}\n"
            "function record(...) calls[#calls + 1] = {t = Clock.Now(), args = {...}} end\n");
    }
    void Lua(const std::string& code) { manager->Lua()->DoBuffer(code, "=delayed"); }
    int Calls() { return static_cast<int>(manager->Lua()->DoString("return #calls").at(0).AsNumber()); }
    double CallTime(int i) {
        return manager->Lua()->DoString("return calls[" + std::to_string(i) + "].t").at(0).AsNumber();
    }
    LuaManager* manager = nullptr;
    DelayedCallComponent* delayed = nullptr;
};

TEST_F(DelayedCallTest, ALoopOfThreeCallsEveryHalfSecondThenRemovesItself) {
    double pushedAt = engine.time().time;
    int before = delayed->activeCount;
    Lua("id = delayed:PushLuaFunctionCallRunInDelay(record, 3, 0.5, 'a')");
    EXPECT_EQ(delayed->activeCount, before + 1);
    EXPECT_EQ(delayed->callList().size(), 1u);
    engine.RunForSeconds(2.5);
    ASSERT_EQ(Calls(), 3);
    const double frame = 1.0 / 30;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(CallTime(i) - pushedAt, 0.5 * i, frame + 1e-6);
    }
    Lua("assert(calls[1].args[1] == 'a' and #calls[1].args == 1)");
    EXPECT_EQ(delayed->activeCount, before);
    EXPECT_TRUE(delayed->callList().empty());
    EXPECT_FALSE(delayed->RemoveCall(1));
}

TEST_F(DelayedCallTest, AFrameLoopOfZeroRunsEveryFrameUntilRemoved) {
    Lua("frameId = delayed:PushLuaFunctionCallRunInFrame(record, 0)");
    EXPECT_EQ(Calls(), 0);  // the first call comes at the end of this frame
    engine.RunFrames(5);
    EXPECT_EQ(Calls(), 5);
    Lua("assert(#calls[1].args == 0)\nassert(delayed:RemoveCall(frameId))");
    engine.RunFrames(3);
    EXPECT_EQ(Calls(), 5);
    EXPECT_EQ(delayed->activeCount, 0);
}

TEST_F(DelayedCallTest, AFrameLoopOfNCallsOncePerFrame) {
    Lua("delayed:PushLuaFunctionCallRunInFrame(record, 2, 'x')");
    engine.RunFrames(4);
    EXPECT_EQ(Calls(), 2);
    EXPECT_EQ(delayed->activeCount, 0);
}

TEST_F(DelayedCallTest, ANegativeLoopReturnsAnIdAndCallsNothing) {
    Lua("negativeId = delayed:PushLuaFunctionCallRunInDelay(record, -1, 0.1)");
    EXPECT_EQ(manager->Lua()->GetGlobal("negativeId").AsNumber(), 1);
    EXPECT_EQ(delayed->activeCount, 0);
    EXPECT_TRUE(delayed->callList().empty());
    engine.RunFrames(10);
    EXPECT_EQ(Calls(), 0);
    // Without a function nothing is pushed and 0 is returned.
    Lua("assert(delayed:PushLuaFunctionCallRunInDelay(nil, 1, 0.1) == 0)");
    EXPECT_EQ(delayed->lastCallId, 1);
}

TEST_F(DelayedCallTest, EachStartedComponentIssuesIdsFromItsOwnThousand) {
    auto* second = engine::GameObject::Create("Second")->AddComponent<DelayedCallComponent>();
    engine.RunFrame();
    manager->Lua()->SetGlobal("second", lua::Value(second));
    Lua("ids = {delayed:PushLuaFunctionCallRunInDelay(record, 1, 1), "
        "delayed:PushLuaFunctionCallRunInDelay(record, 1, 1),\n"
        "       second:PushLuaFunctionCallRunInDelay(record, 1, 1), "
        "second:PushLuaFunctionCallRunInFrame(record, 1)}\n"
        "assert(table.concat(ids, ',') == '1,2,1001,1002', table.concat(ids, ','))\n"
        "assert(delayed.lastCallId == 2 and second.lastCallId == 1002)\n");
    EXPECT_EQ(DelayedCallComponent::seed, 2);
}

TEST_F(DelayedCallTest, PopsStopTheOldestOrEveryCall) {
    Lua("a = delayed:PushLuaFunctionCallRunInDelay(function() record('a') end, 0, 0.1)\n"
        "b = delayed:PushLuaFunctionCallRunInDelay(function() record('b') end, 0, 0.1)\n"
        "c = delayed:PushLuaFunctionCallRunInFrame(function() record('c') end, 0)\n"
        "delayed:PopLuaFunctionCallRunInDelay()\n");
    EXPECT_EQ(delayed->activeCount, 2);
    ASSERT_EQ(delayed->callList().size(), 2u);
    EXPECT_EQ(delayed->callList().front().id, 2);
    engine.RunForSeconds(0.25);
    Lua("for _, c in ipairs(calls) do assert(c.args[1] ~= 'a') end");
    int before = Calls();
    EXPECT_GT(before, 0);
    Lua("delayed:PopAllLuaFunctionRunInDelay()");
    EXPECT_EQ(delayed->activeCount, 0);
    EXPECT_TRUE(delayed->callList().empty());
    engine.RunForSeconds(0.5);
    EXPECT_EQ(Calls(), before);
}

TEST_F(DelayedCallTest, AFailingCallEndsItsTaskAndKeepsItsEntry) {
    Lua("failing = delayed:PushLuaFunctionCallRunInDelay(function() record() error('delayed failure') end, "
        "0, 0.1)");
    engine.RunForSeconds(0.5);
    EXPECT_EQ(Calls(), 1);
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    EXPECT_TRUE(log.Contains("delayed failure"));
    EXPECT_EQ(delayed->activeCount, 1);
    Lua("assert(delayed:RemoveCall(failing))");
    EXPECT_EQ(delayed->activeCount, 0);
}

TEST_F(DelayedCallTest, ACallMayRemoveItselfOrDestroyItsComponent) {
    Lua("selfId = delayed:PushLuaFunctionCallRunInDelay(function() record() delayed:RemoveCall(selfId) end, "
        "0, 0.1)");
    engine.RunForSeconds(0.5);
    EXPECT_EQ(Calls(), 1);
    EXPECT_EQ(delayed->activeCount, 0);

    Lua("delayed:PushLuaFunctionCallRunInFrame(function() record() "
        "Object.DestroyImmediate(delayed.gameObject) end, 0)\n"
        "delayed:PushLuaFunctionCallRunInFrame(record, 0)\n");
    engine.RunFrames(3);
    EXPECT_EQ(Calls(), 2);  // the destroying call; the component took the second one along
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
    EXPECT_NE(manager->Lua()->DoString("return tostring(delayed)").at(0).AsString().find("destroyed"),
              std::string::npos);
}

}  // namespace
}  // namespace hall::test
