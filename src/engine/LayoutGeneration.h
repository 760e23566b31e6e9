#pragma once

#include <atomic>
#include <cstdint>

namespace hall::engine {

// Counts the changes that can move a UI rectangle or change which objects the hit test walks:
// rectangle values, the hierarchy and sibling order, active and enabled flags, objects and
// components made, attached, marked for destruction or freed. Whoever keeps screen rectangles
// between queries keeps them while the count stands still. A change may bump it more than
// needed (a rebuild too many); it must never be missed.
class LayoutGeneration {
  public:
    static uint64_t Current() { return s_count.load(std::memory_order_relaxed); }
    static void Bump() { s_count.fetch_add(1, std::memory_order_relaxed); }

  private:
    static inline std::atomic<uint64_t> s_count{0};
};

}  // namespace hall::engine
