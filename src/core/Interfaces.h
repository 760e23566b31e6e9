#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Message.h"
#include "engine/Object.h"

namespace hall {

class IView {
  public:
    virtual ~IView() = default;
    virtual void OnMessage(IMessage& message) = 0;
    // Views that are scene components report their object so that a destroyed view is
    // never called; plain views report nothing.
    virtual engine::ObjectId ViewObjectId() const { return {}; }
};

class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Execute(IMessage& message) = 0;
};

// Base of commands: does nothing.
class ControllerCommand : public ICommand {
  public:
    void Execute(IMessage& /*message*/) override {}
};

// How a command type is stored: a factory that makes a fresh instance per notification.
using CommandType = std::function<std::unique_ptr<ICommand>()>;

template <class T>
CommandType CommandOf() {
    return [] { return std::unique_ptr<ICommand>(new T()); };
}

class IController {
  public:
    virtual ~IController() = default;
    virtual void RegisterCommand(const std::string& name, CommandType type) = 0;
    virtual void RegisterViewCommand(IView* view, const std::vector<std::string>& names) = 0;
    virtual void ExecuteCommand(IMessage& note) = 0;
    virtual void RemoveCommand(const std::string& name) = 0;
    virtual void RemoveViewCommand(IView* view, const std::vector<std::string>& names) = 0;
    virtual bool HasCommand(const std::string& name) = 0;
};

}  // namespace hall
