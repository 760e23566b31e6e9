#include "net/RepeatingTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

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
    Counter ticks;
    std::mutex timerLock;  // guards timer
    std::unique_ptr<RepeatingTimer> timer;
    {
        std::lock_guard<std::mutex> lock(timerLock);
        timer = std::make_unique<RepeatingTimer>(1ms, [&] {
            std::unique_ptr<RepeatingTimer> self;
            {
                std::lock_guard<std::mutex> lock(timerLock);
                self = std::move(timer);
            }
            self.reset();
            ticks.Add();
        });
    }
    ASSERT_TRUE(ticks.WaitFor(1));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks.Value(), 1);
}

}  // namespace
}  // namespace hall
