#include <gtest/gtest.h>

#include "core/TimerManager.h"
#include "engine/Engine.h"

using namespace hall;
using hall::engine::GameObject;

namespace {

struct Target : engine::Component, ITimerTarget {
    int calls = 0;
    void TimerUpdate() override { ++calls; }
};

struct NotATarget : engine::Component {};

class TimerManagerTest : public ::testing::Test {
  public:
    engine::Engine engine{engine::Engine::Options{true, 0.5f}};
    TimerManager* timer = GameObject::Create("Main")->AddComponent<TimerManager>();
    Target* target = GameObject::Create("t")->AddComponent<Target>();
    std::shared_ptr<TimerInfo> info = std::make_shared<TimerInfo>("Target", target);
};

TEST_F(TimerManagerTest, TicksOncePerIntervalFromTheFirstFrame) {
    timer->AddTimerEvent(info);
    timer->AddTimerEvent(info);
    EXPECT_EQ(timer->Objects().size(), 1u);
    engine.RunFrames(5);  // game time 0, 0.5, 1, 1.5, 2
    EXPECT_EQ(target->calls, 3);
    EXPECT_EQ(info->tick, 3);
    timer->StopTimer();
    engine.RunFrames(4);
    EXPECT_EQ(target->calls, 3);
}

TEST_F(TimerManagerTest, RemoveResumeAndStop) {
    timer->AddTimerEvent(info);
    engine.RunFrame();
    timer->RemoveTimerEvent(info);
    timer->ResumeTimerEvent(info);  // cancels the pending removal
    engine.RunFrames(2);
    EXPECT_EQ(timer->Objects().size(), 1u);
    EXPECT_EQ(target->calls, 2);

    timer->StopTimerEvent(info);
    timer->ResumeTimerEvent(info);  // does not clear stop
    engine.RunFrames(4);
    EXPECT_EQ(target->calls, 2);
    EXPECT_EQ(timer->Objects().size(), 1u);

    timer->RemoveTimerEvent(info);
    engine.RunFrames(2);
    EXPECT_TRUE(timer->Objects().empty());
}

TEST_F(TimerManagerTest, TargetsThatAreGoneOrNotTargetsAreSkipped) {
    auto other = std::make_shared<TimerInfo>("None", GameObject::Create("n")->AddComponent<NotATarget>());
    timer->AddTimerEvent(other);
    timer->AddTimerEvent(info);
    engine.RunFrame();
    DestroyImmediate(target->gameObject());
    engine.RunFrames(3);
    EXPECT_EQ(other->tick, 0);
    EXPECT_EQ(info->tick, 1);
}

}  // namespace
