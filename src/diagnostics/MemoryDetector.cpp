/*
 * Draws the memory labels from figures read afresh from the profiler on each GUI pass. The
 * constructor only queues OnGUI in the console's list, capturing this object's address, so the
 * object must stay where it is while that list can still run.
 */
#include "diagnostics/MemoryDetector.h"

#include <cstdio>

#include "diagnostics/QConsole.h"
#include "engine/Engine.h"
#include "engine/Profiler.h"

namespace hall {

using engine::Profiler;

MemoryDetector::MemoryDetector(QConsole& console) {
    console.onGUICallback.push_back([this] { OnGUI(); });
}

std::string MemoryDetector::Format(size_t bytes) {
    const float value = static_cast<float>(bytes) * kBytesToMegabytes;
    char text[32];
    // %g switches to an exponent for very small values, and the loop below makes its letter a
    // capital: 50 bytes come out as "5E-05".
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    std::string out(text);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

void MemoryDetector::OnGUI() {
    engine::Gui& gui = engine::Engine::Current().gui();
    gui.SetColor({1, 1, 1, 1});
    gui.Label(allocRect, "Alloc Memory : " + Format(Profiler::GetTotalAllocatedMemory()) + "M");
    gui.Label(reservedRect, "Reserved Memory : " + Format(Profiler::GetTotalReservedMemory()) + "M");
    gui.Label(unusedReservedRect,
              "Unused Reserved: " + Format(Profiler::GetTotalUnusedReservedMemory()) + "M");
    gui.Label(heapSizeRect, "Lua Heap : " + Format(Profiler::GetScriptHeapSize()) + "M");
    gui.Label(heapUsedRect, "Lua Used : " + Format(Profiler::GetScriptHeapUsed()) + "M");
}

}  // namespace hall
