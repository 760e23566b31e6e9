/*
 * Forwards a pair of steps to the one receiver held in a file-wide pointer. A receiver has to be
 * installed before Append, which otherwise drops both steps and returns false.
 */
#include "diagnostics/DiagnosticsSlots.h"

namespace hall {

namespace {
IDiagnosticsSlots* g_receiver = nullptr;
}  // namespace

void DiagnosticsSlots::SetReceiver(IDiagnosticsSlots* receiver) {
    g_receiver = receiver;
}

bool DiagnosticsSlots::HasReceiver() {
    return g_receiver != nullptr;
}

bool DiagnosticsSlots::Append(Step onUpdate, Step onGUI) {
    if (!g_receiver) return false;
    g_receiver->Append(std::move(onUpdate), std::move(onGUI));
    return true;
}

}  // namespace hall
