#pragma once

namespace hall::update {

// The share of a frame that the update flow's tasks may spend on files before they wait for
// the next frame: copying, downloading and checking many small files one per frame would
// take minutes, doing them all at once would freeze the loading scene. The first use in a
// frame starts that frame's clock; every task of the frame draws on the same budget.
class FrameBudget {
  public:
    // Part of the target frame time (the rest is left to the frame itself).
    static constexpr double kShare = 0.85;

    // Time is left in this frame's budget.
    static bool HasTime();
    // Milliseconds left (0 when none).
    static int RemainingMs();
};

}  // namespace hall::update
