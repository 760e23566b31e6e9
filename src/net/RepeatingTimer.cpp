/*
 * Runs a function at a fixed rate on one thread, which sleeps on a condition variable between
 * ticks so that Stop can cut the wait short.
 */
#include "net/RepeatingTimer.h"

#include <utility>

namespace hall {

RepeatingTimer::RepeatingTimer(std::chrono::milliseconds period, std::function<void()> tick)
    : m_state(std::make_shared<State>()) {
    // Captures the shared state instead of this, so the loop can still check stopped after its own
    // tick has destroyed the timer.
    m_thread = std::thread([state = m_state, period, tick = std::move(tick)] {
        auto next = std::chrono::steady_clock::now() + period;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(state->stoppedLock);
                if (state->wake.wait_until(lock, next, [&] { return state->stopped; })) return;
            }
            // Runs outside the lock, so the tick itself can call Stop.
            tick();
            // Fixed rate; a tick that overran skips the periods it missed instead of bursting.
            next += period;
            auto now = std::chrono::steady_clock::now();
            // With a 100 ms period, a tick due at 0 that ends at 250 moves the next one from 100
            // to 350.
            if (next < now) next = now + period;
        }
    });
}

RepeatingTimer::~RepeatingTimer() {
    Stop();
}

void RepeatingTimer::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_state->stoppedLock);
        m_state->stopped = true;
    }
    m_state->wake.notify_all();
    // A repeated Stop, such as the destructor's after an explicit one, ends here.
    if (!m_thread.joinable()) return;
    // A thread cannot join itself, so a Stop from the tick detaches it and the loop ends at its
    // next check.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

}  // namespace hall
