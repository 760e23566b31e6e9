#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace hall {

// Calls `tick` every period on its own worker thread until stopped. Stop may be called from
// any thread, the tick itself included; the thread's state outlives the timer object, so a
// tick may even destroy the timer that runs it.
class RepeatingTimer {
  public:
    RepeatingTimer(std::chrono::milliseconds period, std::function<void()> tick);
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    // No tick starts afterwards. Waits for a running tick, unless called from the tick.
    void Stop();

  private:
    struct State {
        std::mutex stoppedLock;  // guards stopped
        std::condition_variable wake;
        bool stopped = false;
    };

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

}  // namespace hall
