#include "core/Controller.h"

#include <algorithm>
#include <atomic>

namespace hall {

namespace {
std::mutex m_staticSyncRoot;  // guards the creation of the controller
std::atomic<Controller*> m_instance{nullptr};
}  // namespace

Controller& Controller::Instance() {
    Controller* instance = m_instance.load(std::memory_order_acquire);
    if (!instance) {
        std::lock_guard<std::mutex> lock(m_staticSyncRoot);
        instance = m_instance.load(std::memory_order_relaxed);
        if (!instance) {
            struct Made : Controller {};
            instance = new Made();  // process-wide, never destroyed
            m_instance.store(instance, std::memory_order_release);
        }
    }
    return *instance;
}

// A new view component may reuse the address of a destroyed one: match the object too.
bool Controller::SameView(const ViewEntry& entry, IView* view) {
    return entry.view == view && entry.object == view->ViewObjectId();
}

Controller::Controller() {
    InitializeController();
}

void Controller::InitializeController() {
    std::lock_guard<std::mutex> lock(m_syncRoot);
    m_commandMap.clear();
    m_viewCmdMap.clear();
}

void Controller::ExecuteCommand(IMessage& note) {
    CommandType command;
    std::vector<IView*> views;
    {
        std::lock_guard<std::mutex> lock(m_syncRoot);
        auto it = m_commandMap.find(note.Name());
        if (it != m_commandMap.end()) {
            command = it->second;
        } else {
            // A view component destroyed since it registered is dropped, never called.
            std::erase_if(m_viewCmdMap, [](const ViewEntry& e) {
                return !e.object.IsNull() && !engine::Object::IsAlive(e.object);
            });
            for (auto& entry : m_viewCmdMap)
                if (std::find(entry.names.begin(), entry.names.end(), note.Name()) != entry.names.end())
                    views.push_back(entry.view);
        }
    }
    if (command) {
        std::unique_ptr<ICommand> instance = command();
        if (instance) instance->Execute(note);
    }
    for (IView* view : views)
        view->OnMessage(note);
}

void Controller::RegisterCommand(const std::string& name, CommandType type) {
    std::lock_guard<std::mutex> lock(m_syncRoot);
    m_commandMap[name] = std::move(type);
}

void Controller::RegisterViewCommand(IView* view, const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> lock(m_syncRoot);
    for (auto& entry : m_viewCmdMap) {
        if (!SameView(entry, view)) continue;
        for (auto& name : names)
            if (std::find(entry.names.begin(), entry.names.end(), name) == entry.names.end())
                entry.names.push_back(name);
        return;
    }
    m_viewCmdMap.push_back({view, view->ViewObjectId(), names});
}

bool Controller::HasCommand(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_syncRoot);
    return m_commandMap.count(name) > 0;
}

void Controller::RemoveCommand(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_syncRoot);
    m_commandMap.erase(name);
}

void Controller::RemoveViewCommand(IView* view, const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> lock(m_syncRoot);
    for (auto& entry : m_viewCmdMap) {
        if (!SameView(entry, view)) continue;
        for (auto& name : names) {
            auto it = std::find(entry.names.begin(), entry.names.end(), name);
            if (it != entry.names.end()) entry.names.erase(it);
        }
        return;
    }
}

std::vector<std::string> Controller::ViewNames(IView* view) {
    std::lock_guard<std::mutex> lock(m_syncRoot);
    for (auto& entry : m_viewCmdMap)
        if (SameView(entry, view)) return entry.names;
    return {};
}

bool Controller::KnowsView(IView* view) {
    std::lock_guard<std::mutex> lock(m_syncRoot);
    for (auto& entry : m_viewCmdMap)
        if (SameView(entry, view)) return true;
    return false;
}

}  // namespace hall
