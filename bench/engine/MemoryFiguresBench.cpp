// The console's memory figures over a heap a flood left behind (many small blocks, every other
// one freed), against the plain allocator statistics the figures used to read three times a
// frame, measured in the same run. Per second of a 30 fps loop: the figures take one sample
// (the frame that takes it: "sample_frame_ms") and serve the other frames from it; the plain
// way reads three times in each of the 30 frames ("plain_frame_ms"). "ratio_vs_plain" is the
// figures' cost per second over the plain way's, "share_of_second" the figures' cost over 1 s.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/Profiler.h"

using namespace hall::engine;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBlocks = 2000000;
constexpr int kFramesPerSecond = 30;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ReadFigures() {
    benchmark::DoNotOptimize(Profiler::GetTotalAllocatedMemory());
    benchmark::DoNotOptimize(Profiler::GetTotalReservedMemory());
    benchmark::DoNotOptimize(Profiler::GetTotalUnusedReservedMemory());
}

void BM_MemoryFiguresOverAFragmentedHeap(benchmark::State& state) {
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
    for (auto& block : blocks)
        block = std::make_unique<char[]>(96);
    for (size_t i = 0; i < blocks.size(); i += 2)
        blocks[i].reset();
    double figuresPerSecond = 0, sampleFrame = 0, plainFrame = 0;
    for (auto _ : state) {
        // One second's frames: the first takes the sample.
        Profiler::DropSample();
        auto start = Clock::now();
        ReadFigures();
        sampleFrame = Seconds(start);
        for (int frame = 1; frame < kFramesPerSecond; ++frame)
            ReadFigures();
        figuresPerSecond = Seconds(start);

        start = Clock::now();
        for (int figure = 0; figure < 3; ++figure)
            benchmark::DoNotOptimize(mallinfo2());
        plainFrame = Seconds(start);
    }
    state.counters["sample_frame_ms"] = sampleFrame * 1e3;
    state.counters["plain_frame_ms"] = plainFrame * 1e3;
    state.counters["ratio_vs_plain"] = figuresPerSecond / (plainFrame * kFramesPerSecond);
    state.counters["share_of_second"] = figuresPerSecond;
}
BENCHMARK(BM_MemoryFiguresOverAFragmentedHeap)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
