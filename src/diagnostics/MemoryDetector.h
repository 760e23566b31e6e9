#pragma once

#include <cstddef>
#include <string>

#include "engine/Math.h"

namespace hall {

class QConsole;

// The console's five memory labels: the process's allocated, reserved and unused reserved
// memory and the Lua heap's size and used part, in decimal megabytes.
class MemoryDetector {
  public:
    static constexpr float kBytesToMegabytes = 0.000001f;

    // Hangs its drawing into the console's add-on list.
    explicit MemoryDetector(QConsole& console);

    void OnGUI();

    // `bytes` × 1e-6 as a single-precision number in the default format (7 significant digits,
    // trailing zeros dropped): 123456789 gives "123.4568".
    static std::string Format(size_t bytes);

    engine::Rect allocRect{60, 60, 200, 20};
    engine::Rect reservedRect{60, 80, 200, 20};
    engine::Rect unusedReservedRect{60, 100, 200, 20};
    engine::Rect heapSizeRect{60, 120, 200, 20};
    engine::Rect heapUsedRect{60, 140, 200, 20};
};

}  // namespace hall
