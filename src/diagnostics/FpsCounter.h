#pragma once

#include "engine/Math.h"

namespace hall {

class QConsole;

// The console's frame-rate label, refreshed about twice a second.
class FpsCounter {
  public:
    static constexpr engine::Rect kLabelRect{80, 20, 120, 20};

    // Hangs its frame step and its drawing into the console's add-on lists.
    explicit FpsCounter(QConsole& console);

    void Update();
    void OnGUI();

    int frameCount = 0;
    float rateDuration = 0;
    int fps = 0;
};

}  // namespace hall
