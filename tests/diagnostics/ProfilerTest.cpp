/*
 * Checks the memory figures that the profiler reports and the text the memory display makes of
 * them. Allocator figures come from a cached sample, which DropSample discards, while the script
 * heap's come from callbacks that a test installs and must take out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "diagnostics/MemoryDetector.h"
#include "engine/Profiler.h"

using namespace hall::engine;

namespace {

TEST(ProfilerTest, TheAllocatorsFiguresGrowWithABigAllocation) {
#ifdef HALL_SANITIZER_BUILD
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    // Starting from a fresh sample makes the baseline current. The second reading still returns it
    // despite 64 MiB more in use, and only the next DropSample lets the growth show.
    Profiler::DropSample();
    const size_t before = Profiler::GetTotalAllocatedMemory();
    auto block = std::make_unique<std::vector<char> >(64u << 20, 'x');
    EXPECT_EQ(Profiler::GetTotalAllocatedMemory(), before) << "a sample serves for a second";
    Profiler::DropSample();
    EXPECT_GE(Profiler::GetTotalAllocatedMemory(), before + (64u << 20));
    EXPECT_GE(Profiler::GetTotalReservedMemory(), Profiler::GetTotalAllocatedMemory());
    EXPECT_EQ(Profiler::GetTotalUnusedReservedMemory(),
              Profiler::GetTotalReservedMemory() - Profiler::GetTotalAllocatedMemory());
#endif
}

TEST(ProfilerTest, TheScriptHeapIsWhatItsSourcesSay) {
    EXPECT_EQ(Profiler::GetScriptHeapSize(), 0u);
    Profiler::SetScriptHeapSource([] { return size_t{5000}; });
    EXPECT_EQ(Profiler::GetScriptHeapSize(), 5000u);
    EXPECT_EQ(Profiler::GetScriptHeapUsed(), 5000u);
    // With a single source the used figure equals the size; a second source replaces it.
    Profiler::SetScriptHeapSource([] { return size_t{5000}; }, [] { return size_t{3000}; });
    EXPECT_EQ(Profiler::GetScriptHeapUsed(), 3000u);
    Profiler::SetScriptHeapSource(nullptr);
    EXPECT_EQ(Profiler::GetScriptHeapSize(), 0u);
}

TEST(ProfilerTest, MegabytesAreShownAsSinglePrecisionNumbers) {
    struct Case {
        size_t bytes;
        const char* text;
    };
    // Bytes are divided by a million and cut to seven significant digits: 123456789 gives
    // 123.456789, shown as 123.4568.
    for (const Case& c : {Case{123456789, "123.4568"}, Case{200000000, "200"}, Case{0, "0"},
                          Case{1500000, "1.5"}, Case{5, "5E-06"}, Case{12345678901234, "1.234568E+07"}})
        EXPECT_EQ(hall::MemoryDetector::Format(c.bytes), c.text) << c.bytes;
}

}  // namespace
