#include "engine/Profiler.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace hall::engine {

namespace {

using Clock = std::chrono::steady_clock;

struct Sources {
    std::function<Profiler::AllocatorStats()> allocator;
    std::function<size_t()> heapSize;
    std::function<size_t()> heapUsed;
    // The allocator's statistics walk its whole heap: a figure shown every frame would cost
    // more the larger the heap grew, so one sample serves every reader for a while.
    std::optional<Profiler::AllocatorStats> sample;
    Clock::time_point sampledAt;
};

Sources& State() {
    static Sources sources;
    return sources;
}

}  // namespace

Profiler::AllocatorStats Profiler::Allocator() {
    Sources& state = State();
    const Clock::time_point now = Clock::now();
    if (state.sample && now - state.sampledAt < kSampleInterval) return *state.sample;
    state.sample = state.allocator ? state.allocator() : Sample();
    state.sampledAt = now;
    return *state.sample;
}

Profiler::AllocatorStats Profiler::Sample() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped one by one: they count as both handed out and held.
    AllocatorStats stats;
    stats.allocated = info.uordblks + info.hblkhd;
    stats.reserved = info.arena + info.hblkhd;
    return stats;
}

size_t Profiler::GetTotalAllocatedMemory() {
    return Allocator().allocated;
}

size_t Profiler::GetTotalReservedMemory() {
    return Allocator().reserved;
}

size_t Profiler::GetTotalUnusedReservedMemory() {
    const AllocatorStats stats = Allocator();
    return stats.reserved - std::min(stats.reserved, stats.allocated);
}

size_t Profiler::GetScriptHeapSize() {
    return State().heapSize ? State().heapSize() : 0;
}

size_t Profiler::GetScriptHeapUsed() {
    if (State().heapUsed) return State().heapUsed();
    return GetScriptHeapSize();
}

void Profiler::SetScriptHeapSource(std::function<size_t()> heapSize, std::function<size_t()> used) {
    State().heapSize = std::move(heapSize);
    State().heapUsed = std::move(used);
}

void Profiler::SetAllocatorStatsSource(std::function<AllocatorStats()> source) {
    State().allocator = std::move(source);
    DropSample();
}

void Profiler::DropSample() {
    State().sample.reset();
}

}  // namespace hall::engine
