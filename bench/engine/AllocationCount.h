#pragma once

#include <cstdint>

// Counts the program's allocations (operator new) on this thread from construction on.
class AllocationCount {
  public:
    AllocationCount();
    ~AllocationCount();
    int64_t Allocations() const;

  private:
    int64_t m_start;
};
