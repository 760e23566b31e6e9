// Cost of a frame of 10 000 running tweens, against a plain loop that evaluates the same eases
// over the same values in the same run (one plain frame after each engine frame, so that both
// see the same machine). The ratio is reported as the counter "ratio_vs_plain".
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

using namespace hall::engine;

namespace {

constexpr int kTweens = 10000;
constexpr int kEases = static_cast<int>(Ease::InOutBounce) + 1;
constexpr float kFrame = 1.0f / 30;

// Long durations keep every tween running for the whole measurement; neighbours use other eases.
struct Plan {
    std::vector<Ease> eases;
    std::vector<float> durations, ends;
    std::vector<double> elapsed;

    Plan() {
        for (int i = 0; i < kTweens; ++i) {
            eases.push_back(static_cast<Ease>(i % kEases));
            durations.push_back(1000.0f + static_cast<float>(i % 7));
            ends.push_back(static_cast<float>(i % 100));
        }
        elapsed.assign(kTweens, 0);
    }

    // What a tween does per frame, without the engine: advance, ease, write.
    template <class Write>
    void PlainFrame(Write&& write) {
        for (int i = 0; i < kTweens; ++i) {
            elapsed[i] += kFrame;
            const float k = Easing::Evaluate(eases[i], static_cast<float>(elapsed[i] / durations[i]));
            write(i, ends[i] * k);
        }
        benchmark::ClobberMemory();
    }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <class Write>
void Measure(benchmark::State& state, Engine& engine, Plan& plan, Write&& write) {
    engine.RunFrame();  // every tween starts
    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame();
        auto t1 = std::chrono::steady_clock::now();
        plan.PlainFrame(write);
        auto t2 = std::chrono::steady_clock::now();
        engineSeconds += Seconds(t1 - t0);
        plainSeconds += Seconds(t2 - t1);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns_per_tween_frame"] = engineSeconds / frames * 1e9 / kTweens;
    state.counters["ns_per_tween_plain"] = plainSeconds / frames * 1e9 / kTweens;
    state.counters["ratio_vs_plain"] = engineSeconds / plainSeconds;
}

void BM_ValueTweens(benchmark::State& state) {
    Engine engine;
    engine.mutableTime().fixedDeltaTime = 1e6f;  // no fixed steps: the frame is the tweens
    Plan plan;
    std::vector<float> values(kTweens, 0), plain(kTweens, 0);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        TweenManager::Instance()
            .To<float>([v] { return *v; }, [v](float x) { *v = x; }, plan.ends[i], plan.durations[i])
            .SetEase(plan.eases[i]);
    }
    Measure(state, engine, plan, [&](int i, float v) { plain[i] = v; });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_ValueTweens)->Unit(benchmark::kMillisecond)->Iterations(300);

// Transform moves: the tweens also check that their object still exists.
void BM_MoveTweens(benchmark::State& state) {
    Engine engine;
    engine.mutableTime().fixedDeltaTime = 1e6f;
    Plan plan;
    std::vector<Transform*> transforms;
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        transforms.push_back(t);
        TransformTweens::Move(*t, {plan.ends[i], 0, 0}, plan.durations[i], TweenSpace::World)
            .SetEase(plan.eases[i]);
    }
    Measure(state, engine, plan, [&](int i, float v) { transforms[i]->SetPosition({v, 0, 0}); });
}
BENCHMARK(BM_MoveTweens)->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace

BENCHMARK_MAIN();
