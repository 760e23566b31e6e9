// Cost of a frame per component (Update, LateUpdate, OnGUI and the loop around them), against a
// plain loop of the same virtual calls over the same objects. The ratio is reported as the counter
// "ratio_vs_plain". BM_FrameHooks counts what a frame of frame hooks allocates and how often the
// hook lists are rebuilt when no hook is added or removed (both should be 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

using namespace hall::engine;

namespace {

constexpr int kComponents = 100000;

struct Counter : Component {
    int64_t updates = 0;
    void Update() override { benchmark::DoNotOptimize(++updates); }
};

// The plain loop calls the same hooks of the same objects, without the engine around them.
double PlainLoopSeconds(std::vector<Component*>& objects, int rounds) {
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (Component* o : objects)
            o->Update();
        for (Component* o : objects)
            o->LateUpdate();
        for (Component* o : objects)
            o->OnGUI();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_FrameLoopUpdate(benchmark::State& state) {
    Engine engine;
    engine.mutableTime().fixedDeltaTime = 1e6f;  // no fixed steps: compare the per-frame passes only
    std::vector<Component*> plain;
    // One object per component, as scripts build them.
    for (int i = 0; i < kComponents; ++i)
        plain.push_back(GameObject::Create("o")->AddComponent<Counter>());
    engine.RunFrame();  // Start everything

    double frameSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.RunFrame();
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    double plainSeconds = PlainLoopSeconds(plain, 20);
    double perFrame = frameSeconds / static_cast<double>(frames);
    state.counters["ns_per_component_frame"] = perFrame * 1e9 / kComponents;
    state.counters["ns_per_component_plain"] = plainSeconds * 1e9 / kComponents;
    state.counters["ratio_vs_plain"] = perFrame / plainSeconds;
}
BENCHMARK(BM_FrameLoopUpdate)->Unit(benchmark::kMillisecond)->Iterations(50);

// Eight hooks in each phase, each holding more than a std::function keeps inline (a copy of one
// would allocate), and frames in which no hook is added or removed.
void BM_FrameHooks(benchmark::State& state) {
    Engine engine;
    engine.mutableTime().fixedDeltaTime = 1e6f;
    int64_t calls = 0;
    for (auto phase : {Engine::FramePhase::BeforeUpdate, Engine::FramePhase::BeforeTasks,
                       Engine::FramePhase::AfterLateUpdate, Engine::FramePhase::EndOfFrame})
        for (int i = 0; i < 8; ++i)
            engine.AddFrameHook(phase, [&calls, pad = std::string(40, 'h')] { calls += pad.size() > 0; });
    engine.RunFrame();  // the lists are built once, after the additions
    const uint64_t builds = engine.FrameHookListBuilds();
    int64_t frames = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        AllocationCount count;
        engine.RunFrame();
        allocations += count.Allocations();
        ++frames;
    }
    benchmark::DoNotOptimize(calls);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["hook_list_builds"] = static_cast<double>(engine.FrameHookListBuilds() - builds);
}
BENCHMARK(BM_FrameHooks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
