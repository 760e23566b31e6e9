#pragma once

#include <functional>

namespace hall {

// The game manager's per-frame and GUI callback slots (onUpdate, onGUI) as the overlays see
// them. They live above this folder; their owner implements this and hands it down
// (DiagnosticsSlots::SetReceiver). What it is handed stays alive as long as the slots hold it.
class IDiagnosticsSlots {
  public:
    using Step = std::function<void()>;
    virtual ~IDiagnosticsSlots() = default;
    // Appends one step to each slot.
    virtual void Append(Step onUpdate, Step onGUI) = 0;
};

class DiagnosticsSlots {
  public:
    using Step = IDiagnosticsSlots::Step;

    // Not owned; nullptr clears.
    static void SetReceiver(IDiagnosticsSlots* receiver);
    static bool HasReceiver();
    // Appends one step to each slot; false when no receiver is installed.
    static bool Append(Step onUpdate, Step onGUI);
};

}  // namespace hall
