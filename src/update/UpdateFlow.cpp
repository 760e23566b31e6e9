#include "update/UpdateFlow.h"

#include "core/GameDebug.h"
#include "update/LanguageTerm.h"

namespace hall::update {

namespace {
IStartUpSteps* g_steps = nullptr;
std::optional<UpdateFlow::Failure> g_failure;

void Call(void (IStartUpSteps::*step)(), const char* name) {
    if (g_steps) {
        (g_steps->*step)();
        return;
    }
    GameDebug::LogWarning(std::string("update flow: no game manager step ") + name, "Normal");
}
}  // namespace

void UpdateFlow::SetStartUpSteps(IStartUpSteps* steps) {
    g_steps = steps;
}

IStartUpSteps* UpdateFlow::StartUpSteps() {
    return g_steps;
}

void UpdateFlow::CheckResources() {
    Call(&IStartUpSteps::CheckResources, "CheckResources");
}

void UpdateFlow::OnResourcesReady() {
    Call(&IStartUpSteps::OnResourcesReady, "OnResourcesReady");
}

void UpdateFlow::ReloadAndInitialize() {
    Call(&IStartUpSteps::ReloadAndInitialize, "ReloadAndInitialize");
}

void UpdateFlow::OnUpdateFinished() {
    Call(&IStartUpSteps::OnUpdateFinished, "OnUpdateFinished");
}

std::string UpdateFlow::GetTerm(const std::string& key) {
    if (LanguageTerm::terms.count(key)) return LanguageTerm::GetTerm(key);
    return key;
}

void UpdateFlow::ReportFailure(std::string stage, std::string error) {
    g_failure = Failure{std::move(stage), std::move(error)};
}

void UpdateFlow::ClearFailure() {
    g_failure.reset();
}

std::optional<UpdateFlow::Failure> UpdateFlow::LastFailure() {
    return g_failure;
}

void UpdateFlow::ResetForTests() {
    g_steps = nullptr;
    g_failure.reset();
}

}  // namespace hall::update
