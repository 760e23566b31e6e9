/*
 * Runs coroutine tasks on a component and checks in which frame each step happens. A test starts a
 * task with StartCoroutine, which runs it up to its first wait, and then drives the engine with
 * RunFrame or RunFrames. The tasks append to the fixture's events list, mostly stamped with the
 * frame count, and the test compares that list or its length. Stopping, destroying, deactivating
 * and throwing are checked in the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

using namespace hall::engine;

namespace {

struct Host : Component {};

// Frames of 0.1 s on the virtual clock: frame k (from 1) runs at game time (k-1)/10.
class TaskTest : public ::testing::Test {
  public:
    TaskTest() { PlatformLog::SetEchoToStderr(false); }
    // Declared before host, so the engine exists when the host object is created.
    Engine engine{Engine::Options{true, 0.1f}};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> events;
    // Stamps the event with the frame count, as in "one@2". Before the first RunFrame the count is
    // 0.
    void Mark(const std::string& what) {
        events.push_back(what + "@" + std::to_string(engine.time().frameCount));
    }
};

Task WaitSeconds(TaskTest* t, double s) {
    t->events.push_back("begin");
    co_await WaitForSeconds{s};
    t->events.push_back("after " + std::to_string(Engine::Current().time().frameCount));
}

TEST_F(TaskTest, RunsToFirstWaitAtOnceAndResumesOnGameTime) {
    host->StartCoroutine(WaitSeconds(this, 0.5));
    EXPECT_EQ(events, (std::vector<std::string>{"begin"}));
    engine.RunFrames(5);  // game time 0 .. 0.4
    EXPECT_EQ(events.size(), 1u);
    // The wait began at game time 0. Frame 5 runs at 0.4 s, so frame 6, at 0.5 s, is the first to
    // reach it.
    engine.RunFrame();  // game time 0.5
    EXPECT_EQ(events.back(), "after 6");
}

// Started in frame 1, it goes on in frame 1 + 1 = 2 and then in 2 + 3 = 5. The end-of-frame wait
// finishes within frame 5, and the condition first holds in frame 8.
Task Frames(TaskTest* t) {
    t->Mark("start");
    co_await WaitFrames{1};
    t->Mark("one");
    co_await WaitFrames{3};
    t->Mark("three");
    co_await WaitForEndOfFrame{};
    t->Mark("eof");
    co_await WaitUntil{[t] { return t->engine.time().frameCount >= 8; }};
    t->Mark("until");
}

TEST_F(TaskTest, FrameWaitsEndOfFrameAndConditions) {
    engine.RunFrame();
    host->StartCoroutine(Frames(this));
    engine.RunFrames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "one@2", "three@5", "eof@5", "until@8"}));
}

Task Child(TaskTest* t) {
    t->Mark("child-start");
    co_await WaitFrames{2};
    t->Mark("child-end");
}

Task Parent(TaskTest* t) {
    t->Mark("parent-start");
    // The child's first step runs within this expression, and the parent goes on in the same frame
    // in which the child ends, so no frame is lost on either side.
    co_await Child(t);
    t->Mark("parent-end");
}

TEST_F(TaskTest, AwaitingATaskRunsItInside) {
    host->StartCoroutine(Parent(this));
    engine.RunFrames(3);
    EXPECT_EQ(events,
              (std::vector<std::string>{"parent-start@0", "child-start@0", "child-end@2", "parent-end@2"}));
}

// Has no end of its own, so the count of ticks tells when it was stopped: one at the start and one
// for each frame it lives through.
Task Forever(TaskTest* t) {
    for (;;) {
        t->Mark("tick");
        co_await WaitFrames{1};
    }
}

TEST_F(TaskTest, StoppedOneByOneAllOrWithTheComponent) {
    TaskHandle a = host->StartCoroutine(Forever(this));
    engine.RunFrames(2);
    host->StopCoroutine(a);
    engine.RunFrames(2);
    // One tick at the start and one in each of the first two frames; the two frames after the stop
    // add none.
    EXPECT_EQ(events.size(), 3u);

    events.clear();
    host->StartCoroutine(Forever(this));
    host->StartCoroutine(Forever(this));
    host->StopAllCoroutines();
    engine.RunFrames(2);
    EXPECT_EQ(events.size(), 2u);  // only the synchronous first steps

    events.clear();
    host->StartCoroutine(Forever(this));
    // Destroying the component ends its task before the next frame, which leaves just the tick
    // from the start.
    Destroy(host);
    engine.RunFrames(3);
    EXPECT_EQ(events.size(), 1u);
}

// The stop does not unwind the coroutine at once: the code up to the next co_await still runs, so
// "still running" is recorded and "never" is not.
Task StopsItself(TaskTest* t, Host* h) {
    t->Mark("run");
    co_await WaitFrames{1};
    h->StopAllCoroutines();  // stopping the running task takes effect at its next wait
    t->Mark("still running");
    co_await WaitFrames{1};
    t->Mark("never");
}

Task Throws(TaskTest* t) {
    co_await WaitFrames{1};
    t->Mark("throw");
    throw std::runtime_error("task failed");
}

TEST_F(TaskTest, SelfStopAndErrorsAreSafe) {
    LogCapture log;
    host->StartCoroutine(StopsItself(this, host));
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    // The second task throws in the frame in which the first one stops itself. The error goes to
    // the log, and RunFrames carries on to the end.
    other->StartCoroutine(Throws(this));
    engine.RunFrames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"run@0", "still running@1", "throw@1"}));
    EXPECT_TRUE(log.Contains("task failed"));
}

TEST_F(TaskTest, DeactivatingTheObjectStopsItsTasks) {
    // The one event is the tick from the start; the object is inactive before the first frame
    // runs.
    host->StartCoroutine(Forever(this));
    host->gameObject()->SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(host->StartCoroutine(Forever(this)).IsNull());  // refused while inactive
}

}  // namespace
