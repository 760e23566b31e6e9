#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace hall::engine {

// Memory figures of the process for diagnostics. The allocator's figures come from the C
// allocator's statistics; the script heap is what the Lua host reports once it has set its
// sources (0 until then). The allocator's figures are sampled at most once per
// kSampleInterval, all three from the same sample. Main thread only.
class Profiler {
  public:
    struct AllocatorStats {
        size_t allocated = 0;  // handed out to the program
        size_t reserved = 0;   // held from the system, handed out or not
    };

    static constexpr std::chrono::seconds kSampleInterval{1};

    static size_t GetTotalAllocatedMemory();
    static size_t GetTotalReservedMemory();
    static size_t GetTotalUnusedReservedMemory();
    static size_t GetScriptHeapSize();
    // The used part of the script heap; the heap size when no finer figure was given.
    static size_t GetScriptHeapUsed();

    static void SetScriptHeapSource(std::function<size_t()> heapSize, std::function<size_t()> used = nullptr);
    // Replaces the allocator's figures (tests); an empty function goes back to the allocator.
    // The next reading takes a new sample.
    static void SetAllocatorStatsSource(std::function<AllocatorStats()> source);
    // The next reading takes a new sample (tests).
    static void DropSample();

  private:
    static AllocatorStats Allocator();
    static AllocatorStats Sample();
};

}  // namespace hall::engine
