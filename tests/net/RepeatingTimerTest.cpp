/*
 * Checks that a repeating timer goes quiet after Stop and that its own callback may destroy it.
 * Ticks arrive on another thread, so both tests count them in a locked Counter and wait on that.
 */
#include "net/RepeatingTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace hall {
namespace {

using namespace std::chrono_literals;

struct Counter {
    std::mutex countLock;  // guards count
    std::condition_variable changed;
    int count = 0;
    void Add() {
        {
            std::lock_guard<std::mutex> lock(countLock);
            ++count;
        }
        changed.notify_all();
    }
    bool WaitFor(int atLeast) {
        std::unique_lock<std::mutex> lock(countLock);
        // The predicate is checked before sleeping, so ticks counted earlier aren't missed.
        return changed.wait_for(lock, 10s, [&] { return count >= atLeast; });
    }
    int Value() {
        std::lock_guard<std::mutex> lock(countLock);
        return count;
    }
};

TEST(RepeatingTimerTest, TicksUntilStopped) {
    Counter ticks;
    RepeatingTimer timer(1ms, [&] { ticks.Add(); });
    ASSERT_TRUE(ticks.WaitFor(5));
    timer.Stop();
    int after = ticks.Value();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks.Value(), after) << "no tick after Stop returned";
}

TEST(RepeatingTimerTest, MayStopAndDestroyItselfFromItsTick) {
    // Shared with the tick, which outlives the test body on its detached thread.
    struct Shared {
        Counter ticks;
        std::mutex timerLock;  // guards timer
        std::unique_ptr<RepeatingTimer> timer;
    };
    auto shared = std::make_shared<Shared>();
    {
        // Held until the pointer is stored: a first tick that comes sooner waits here and can't
        // find an empty timer.
        std::lock_guard<std::mutex> lock(shared->timerLock);
        shared->timer = std::make_unique<RepeatingTimer>(1ms, [shared] {
            std::unique_ptr<RepeatingTimer> self;
            {
                std::lock_guard<std::mutex> lock(shared->timerLock);
                self = std::move(shared->timer);
            }
            // Destroyed on its own tick, outside timerLock and before Add, so a count of 1 means
            // the timer is already gone.
            self.reset();
            shared->ticks.Add();
        });
    }
    ASSERT_TRUE(shared->ticks.WaitFor(1));
    std::this_thread::sleep_for(20ms);
    // Exactly one tick: a later one would have raised the count during the sleep.
    EXPECT_EQ(shared->ticks.Value(), 1);
}

}  // namespace
}  // namespace hall
