/*
 * Keeps a table of steps by manager key and runs them when the command executes. Subsystems must
 * register before that; the key table, not the order of registration, decides the sequence.
 */
#include "core/StartUpCommand.h"

#include <map>

#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "core/UpdateStatusView.h"

namespace hall {

namespace {
// Never freed, so the table can be used while other static objects are being built or destroyed.
std::map<std::string, StartUpCommand::AddStep>& Steps() {
    static auto* steps = new std::map<std::string, StartUpCommand::AddStep>();
    return *steps;
}
}  // namespace

void StartUpCommand::RegisterManager(const std::string& key, AddStep add) {
    // A second registration under the same key replaces the first.
    Steps()[key] = std::move(add);
}

void StartUpCommand::UnregisterManager(const std::string& key) {
    Steps().erase(key);
}

bool StartUpCommand::HasManagerStep(const std::string& key) {
    return Steps().count(key) > 0;
}

void StartUpCommand::Execute(IMessage& /*message*/) {
    if (engine::GameObject* generator = engine::GameObject::Find("GlobalGenerator"))
        generator->AddComponent<UpdateStatusView>();
    for (const char* key : ManagerKeys::RegistrationOrder) {
        auto it = Steps().find(key);
        if (it == Steps().end()) continue;
        AddStep step = it->second;  // a step may register others
        GameDebug::Log(std::string("StartUp: adding ") + key, "Normal");
        step();
    }
}

}  // namespace hall
