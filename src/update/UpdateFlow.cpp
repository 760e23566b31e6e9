#include "update/UpdateFlow.h"

#include "core/GameDebug.h"
#include "update/LanguageTerm.h"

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

void UpdateFlow::CheckResources() {
    Call(checkResources, "CheckResources");
}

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
    if (getTerm) return getTerm(key);
    if (LanguageTerm::terms.count(key)) return LanguageTerm::GetTerm(key);
    return key;
}

void UpdateFlow::ResetForTests() {
    checkResources = nullptr;
    onResourcesReady = nullptr;
    reloadAndInitialize = nullptr;
    onUpdateFinished = nullptr;
    getTerm = nullptr;
}

}  // namespace hall::update
