#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "core/MainThreadDispatcher.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

using namespace hall;
using namespace std::chrono_literals;

namespace {

class DispatcherTest : public ::testing::Test {
  public:
    engine::Engine engine{engine::Engine::Options{true, 0.25f}};
    MainThreadDispatcher* dispatcher =
        engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
    std::vector<std::string> ran;
};

TEST_F(DispatcherTest, WorkerActionsRunNextFrameOnTheMainThreadInOrder) {
    auto mainThread = std::this_thread::get_id();
    std::atomic<bool> onMain{false};
    std::thread worker([&] {
        MainThreadDispatcher::QueueOnMainThread([&] {
            onMain = std::this_thread::get_id() == mainThread;
            ran.push_back("A");
        });
        MainThreadDispatcher::QueueOnMainThread([&] { ran.push_back("B"); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    engine.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(onMain);
}

TEST_F(DispatcherTest, ActionsQueuedByActionsWaitForTheNextFrame) {
    MainThreadDispatcher::QueueOnMainThread([&] {
        ran.push_back("outer");
        MainThreadDispatcher::QueueOnMainThread([&] { ran.push_back("inner"); });
    });
    engine.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    engine.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(DispatcherTest, DelayedActionsRunOnceTheirGameTimeHasCome) {
    engine.RunFrame();  // game time 0 -> 0.25 after
    MainThreadDispatcher::QueueOnMainThread(
        [&] { ran.push_back("late " + std::to_string(engine.time().time)); }, 2.0f);
    engine.RunFrames(8);  // game time 0.25 .. 2.0
    ASSERT_EQ(ran.size(), 0u);
    engine.RunFrame();  // 2.25 = 0.25 + 2
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], "late 2.250000");
}

TEST_F(DispatcherTest, ThrowingActionEndsThatFramesStep) {
    engine::PlatformLog::SetEchoToStderr(false);
    MainThreadDispatcher::QueueOnMainThread([] { throw std::runtime_error("bad action"); });
    MainThreadDispatcher::QueueOnMainThread([&] { ran.push_back("dropped"); });
    engine.RunFrame();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    MainThreadDispatcher::QueueOnMainThread([&] { ran.push_back("next"); });
    engine.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
}

TEST_F(DispatcherTest, RunAsyncRunsAtMostEightAtOnce) {
    std::mutex gateLock;
    std::condition_variable gateChanged;
    bool open = false;
    std::atomic<int> running{0}, peak{0}, finished{0};
    auto blocker = [&] {
        int now = ++running;
        int p = peak.load();
        while (now > p && !peak.compare_exchange_weak(p, now)) {
        }
        std::unique_lock<std::mutex> lock(gateLock);
        gateChanged.wait(lock, [&] { return open; });
        --running;
        ++finished;
    };
    for (int i = 0; i < 8; ++i)
        MainThreadDispatcher::RunAsync(blocker);
    std::atomic<bool> ninthReturned{false};
    std::thread ninth([&] {
        MainThreadDispatcher::RunAsync(blocker);
        ninthReturned = true;
    });
    // The ninth caller blocks while eight actions hold their slots.
    for (int i = 0; i < 200 && running.load() < 8; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(running.load(), 8);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ninthReturned.load());
    {
        std::lock_guard<std::mutex> lock(gateLock);
        open = true;
    }
    gateChanged.notify_all();
    ninth.join();
    for (int i = 0; i < 1000 && finished.load() < 9; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(finished.load(), 9);
    EXPECT_LE(peak.load(), 8);
    for (int i = 0; i < 200 && MainThreadDispatcher::numThreads() != 0; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(MainThreadDispatcher::numThreads(), 0);
}

TEST_F(DispatcherTest, WorkQueuedWithoutADispatcherWaitsForTheNextOne) {
    engine::DestroyImmediate(dispatcher->gameObject());
    EXPECT_EQ(MainThreadDispatcher::Current(), nullptr);
    std::thread worker([&] { MainThreadDispatcher::QueueOnMainThread([&] { ran.push_back("kept"); }); });
    worker.join();
    engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
    engine.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

}  // namespace
