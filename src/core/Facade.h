#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "core/Controller.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace hall {

// One entry of the manager registry: a scene component (held weakly: a destroyed manager
// reads as absent) or a plain object.
struct ManagerEntry {
    engine::WeakRef<engine::Component> component;
    std::shared_ptr<void> plain;
    std::type_index plainType = typeid(void);
};

// Raised when a registry entry is asked for as another type than it has.
class ManagerCastError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// The base facade: the process-wide manager registry and the notification front.
class Facade {
  public:
    virtual ~Facade() = default;

    virtual void InitFramework();
    virtual void RegisterCommand(const std::string& commandName, CommandType commandType);
    virtual void RemoveCommand(const std::string& commandName);
    virtual bool HasCommand(const std::string& commandName);

    void RegisterMultiCommand(CommandType commandType, const std::vector<std::string>& commandNames);
    void RemoveMultiCommand(const std::vector<std::string>& commandNames);
    void SendMessageCommand(const std::string& message, MessageBody body = {});

    // The root scene object "Main" (cached while it lives).
    engine::GameObject* AppGameManager();

    // Adds a plain object unless the key is present (an existing entry is never replaced).
    template <class T>
    void AddManager(const std::string& typeName, std::shared_ptr<T> obj) {
        if (m_Managers().count(typeName)) return;
        ManagerEntry entry;
        entry.plain = std::move(obj);
        entry.plainType = typeid(T);
        m_Managers()[typeName] = std::move(entry);
    }

    // Present key: the entry as T. Otherwise adds a T to the root object, registers it and
    // returns nullptr (the component's creation hook has already run).
    template <class T>
    T* AddManager(const std::string& typeName) {
        if (m_Managers().count(typeName)) return GetManager<T>(typeName);
        engine::GameObject* root = AppGameManager();
        if (!root) {
            engine::PlatformLog::Error("AddManager " + typeName + ": the root object \"Main\" is missing");
            return nullptr;
        }
        T* component = root->AddComponent<T>();
        if (component && !m_Managers().count(typeName)) {
            ManagerEntry entry;
            entry.component = component;
            m_Managers()[typeName] = std::move(entry);
        }
        return nullptr;
    }

    template <class T>
    T* GetManager(const std::string& typeName) {
        auto it = m_Managers().find(typeName);
        if (it == m_Managers().end()) return nullptr;
        const ManagerEntry& entry = it->second;
        if (entry.plain) {
            if (entry.plainType != typeid(T))
                throw ManagerCastError("manager " + typeName + " is of another type");
            return static_cast<T*>(entry.plain.get());
        }
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            engine::Component* c = entry.component.Get();
            if (!c) return nullptr;
            T* typed = dynamic_cast<T*>(c);
            if (!typed) throw ManagerCastError("manager " + typeName + " is of another type");
            return typed;
        } else {
            if (entry.component.IsNull()) return nullptr;
            throw ManagerCastError("manager " + typeName + " is of another type");
        }
    }

    bool HasManager(const std::string& typeName) const { return m_Managers().count(typeName) > 0; }
    void RemoveManager(const std::string& typeName);

  protected:
    // Shared by every facade instance and never replaced.
    static std::map<std::string, ManagerEntry>& m_Managers();
    IController* m_controller = nullptr;
};

}  // namespace hall
