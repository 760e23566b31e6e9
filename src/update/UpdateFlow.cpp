#include "update/UpdateFlow.h"

#include "core/GameDebug.h"

namespace hall::update {

namespace {
void Call(const std::function<void()>& hook, const char* step) {
    if (hook) {
        hook();
        return;
    }
    GameDebug::LogWarning(std::string("update flow: no game manager step ") + step, "Normal");
}
}  // namespace

void UpdateFlow::OnResourcesReady() {
    Call(onResourcesReady, "OnResourcesReady");
}

void UpdateFlow::ReloadAndInitialize() {
    Call(reloadAndInitialize, "ReloadAndInitialize");
}

void UpdateFlow::OnUpdateFinished() {
    Call(onUpdateFinished, "OnUpdateFinished");
}

std::string UpdateFlow::GetTerm(const std::string& key) {
    return getTerm ? getTerm(key) : key;
}

void UpdateFlow::ResetForTests() {
    onResourcesReady = nullptr;
    reloadAndInitialize = nullptr;
    onUpdateFinished = nullptr;
    getTerm = nullptr;
}

}  // namespace hall::update
