// QueueOnMainThread from four threads while the main thread runs frames: actions per second,
// against the same four threads pushing into a plain mutex-guarded vector (the physical cost
// of one locked append).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/MainThreadDispatcher.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

using namespace hall;

namespace {

// Times two ways of handing 200,000 small actions from four threads to one that runs them. The
// dispatcher side runs engine frames while the threads are still queueing; the plain side joins
// its threads first and then runs the vector. Both times include starting and joining the threads
// and running the actions.
constexpr int kThreads = 4;
constexpr int kPerThread = 50000;

double PlainSeconds() {
    std::mutex lock;
    std::vector<std::function<void()>> sink;
    std::atomic<int64_t> sum{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                std::lock_guard<std::mutex> g(lock);
                sink.push_back([&sum] { ++sum; });
            }
        });
    for (auto& t : threads)
        t.join();
    // Runs the actions on the calling thread, inside the timed span, because the dispatcher's time
    // includes running them too.
    for (auto& f : sink)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_QueueOnMainThreadFromFourThreads(benchmark::State& state) {
    engine::Engine engine;
    engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
    double ours = 0;
    int64_t actions = 0;
    for (auto _ : state) {
        std::atomic<int64_t> ran{0};
        auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < kPerThread; ++i)
                    MainThreadDispatcher::QueueOnMainThread([&ran] { ++ran; });
            });
        // Frames run until every action has been counted. The actions hold a reference to `ran`,
        // so none may be left over when the iteration ends.
        while (ran.load() < kThreads * kPerThread)
            engine.RunFrame();
        for (auto& t : threads)
            t.join();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        actions += kThreads * kPerThread;
    }
    // The plain side is timed once and scaled: with 5 iterations, one run times 5 stands against
    // five summed runs.
    double plain = PlainSeconds() * static_cast<double>(state.iterations());
    state.counters["actions_per_s"] = static_cast<double>(actions) / ours;
    state.counters["plain_actions_per_s"] = static_cast<double>(actions) / plain;
    // A ratio of times, so 2 means the dispatcher took twice as long.
    state.counters["ratio_vs_plain"] = ours / plain;
}
BENCHMARK(BM_QueueOnMainThreadFromFourThreads)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
