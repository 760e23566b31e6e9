/*
 * Calls registered targets on a repeating tick. Stop and remove requests only set flags on an
 * entry, which Run honours at its next look at it, and Run alone erases entries from the list.
 */
#include "core/TimerManager.h"

#include <algorithm>

namespace hall {

void TimerManager::Start() {
    StartTimer(1);
}

void TimerManager::StartTimer(float value) {
    interval = value;
    // The name is the handle by which StopTimer cancels the repetition.
    InvokeRepeating(
        "Run", [this] { Run(); }, 0, value);
}

void TimerManager::StopTimer() {
    CancelInvoke("Run");
}

bool TimerManager::Holds(const std::shared_ptr<TimerInfo>& info) const {
    return info && std::find(objects.begin(), objects.end(), info) != objects.end();
}

void TimerManager::AddTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    // Compares pointers: the same entry is held once, but two entries may share a target.
    if (info && !Holds(info)) objects.push_back(info);
}

void TimerManager::RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (Holds(info)) info->deleted = true;
}

void TimerManager::StopTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (Holds(info)) info->stop = true;
}

void TimerManager::ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (Holds(info)) info->deleted = false;
}

void TimerManager::Run() {
    if (objects.empty()) return;
    // Targets may add timers while being called: walk a snapshot.
    std::vector<std::shared_ptr<TimerInfo>> snapshot = objects;
    for (auto& info : snapshot) {
        // Checked just before the call, so an earlier target in this pass can still stop or remove
        // a later one.
        if (info->deleted || info->stop) continue;
        auto* target = dynamic_cast<ITimerTarget*>(info->target.Get());
        if (!target) continue;
        target->TimerUpdate();
        ++info->tick;
    }
    // Walking backwards keeps the indexes still to be visited valid after an erase.
    for (size_t i = objects.size(); i-- > 0;)
        if (objects[i]->deleted) objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace hall
