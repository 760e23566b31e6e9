// Replaces the program's operator new to count allocations: kept out of the benchmark's own file
// so that the compiler does not inline it into the callers it checks.
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {
thread_local int64_t t_allocations = 0;
thread_local int t_counting = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (t_counting) ++t_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

AllocationCount::AllocationCount() : m_start(t_allocations) {
    ++t_counting;
}
AllocationCount::~AllocationCount() {
    --t_counting;
}
int64_t AllocationCount::Allocations() const {
    return t_allocations - m_start;
}
