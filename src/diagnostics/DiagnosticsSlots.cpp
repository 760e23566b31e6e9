#include "diagnostics/DiagnosticsSlots.h"

namespace hall {

namespace {
DiagnosticsSlots::Receiver& TheReceiver() {
    static DiagnosticsSlots::Receiver receiver;
    return receiver;
}
}  // namespace

void DiagnosticsSlots::SetReceiver(Receiver receiver) {
    TheReceiver() = std::move(receiver);
}

bool DiagnosticsSlots::HasReceiver() {
    return static_cast<bool>(TheReceiver());
}

bool DiagnosticsSlots::Append(Step onUpdate, Step onGUI) {
    if (!TheReceiver()) return false;
    TheReceiver()(std::move(onUpdate), std::move(onGUI));
    return true;
}

}  // namespace hall
