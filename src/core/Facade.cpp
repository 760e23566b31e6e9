/*
 * Forwards commands and messages to the shared Controller and looks after the manager registry and
 * the cached root object. InitFramework has to run before any command or message call, because
 * those go through m_controller, which starts as null; the manager calls do not need it.
 */
#include "core/Facade.h"

namespace hall {

namespace {
engine::WeakRef<engine::GameObject> g_gameManager;  // cache of the root object
}

std::map<std::string, ManagerEntry>& Facade::m_Managers() {
    // Allocated once and never freed, so the registry stays usable while other static objects are
    // destroyed at exit.
    static auto* managers = new std::map<std::string, ManagerEntry>();
    return *managers;
}

void Facade::InitFramework() {
    if (!m_controller) m_controller = &Controller::Instance();
}

void Facade::RegisterCommand(const std::string& commandName, CommandType commandType) {
    m_controller->RegisterCommand(commandName, std::move(commandType));
}

void Facade::RemoveCommand(const std::string& commandName) {
    m_controller->RemoveCommand(commandName);
}

bool Facade::HasCommand(const std::string& commandName) {
    return m_controller->HasCommand(commandName);
}

void Facade::RegisterMultiCommand(CommandType commandType, const std::vector<std::string>& commandNames) {
    for (auto& name : commandNames)
        RegisterCommand(name, commandType);
}

void Facade::RemoveMultiCommand(const std::vector<std::string>& commandNames) {
    for (auto& name : commandNames)
        RemoveCommand(name);
}

void Facade::SendMessageCommand(const std::string& message, MessageBody body) {
    Message note(message, std::move(body));
    m_controller->ExecuteCommand(note);
}

engine::GameObject* Facade::AppGameManager() {
    if (engine::GameObject* cached = g_gameManager.Get()) return cached;
    engine::GameObject* found = engine::GameObject::Find("Main");
    // A failed search stores null, so the next call searches the scene again.
    g_gameManager = found;
    return found;
}

void Facade::RemoveManager(const std::string& typeName) {
    auto it = m_Managers().find(typeName);
    if (it == m_Managers().end()) return;
    // A plain object skips this step; erasing its entry drops the registry's share of it.
    if (engine::Component* c = it->second.component.Get()) engine::Destroy(c);
    m_Managers().erase(typeName);
}

}  // namespace hall
