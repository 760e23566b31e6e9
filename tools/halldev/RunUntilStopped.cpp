#include "halldev/RunUntilStopped.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace hall::dev {

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) {
    g_stop = true;
}
}  // namespace

void RunUntilStopped(double seconds) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto start = std::chrono::steady_clock::now();
    while (!g_stop) {
        if (seconds >= 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace hall::dev
