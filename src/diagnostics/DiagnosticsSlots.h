#pragma once

#include <functional>

namespace hall {

// The game manager's per-frame and GUI callback slots (onUpdate, onGUI) as the overlays see
// them. Whoever owns those slots installs the receiver; what it is handed stays alive as long
// as the slots hold it.
class DiagnosticsSlots {
  public:
    using Step = std::function<void()>;
    using Receiver = std::function<void(Step onUpdate, Step onGUI)>;

    static void SetReceiver(Receiver receiver);
    static bool HasReceiver();
    // Appends one step to each slot; false when no receiver is installed.
    static bool Append(Step onUpdate, Step onGUI);
};

}  // namespace hall
