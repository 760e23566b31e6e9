#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/Interfaces.h"

namespace hall {

// The notification controller: command bindings and listening views. Thread-safe: every map
// access holds m_syncRoot, and commands and views run outside it on the sender's thread.
class Controller : public IController {
  public:
    static Controller& Instance();

    virtual void InitializeController();
    void ExecuteCommand(IMessage& note) override;
    void RegisterCommand(const std::string& name, CommandType type) override;
    void RegisterViewCommand(IView* view, const std::vector<std::string>& names) override;
    bool HasCommand(const std::string& name) override;
    void RemoveCommand(const std::string& name) override;
    void RemoveViewCommand(IView* view, const std::vector<std::string>& names) override;

    // The names a view listens to (empty when unknown); for tests and diagnostics.
    std::vector<std::string> ViewNames(IView* view);
    bool KnowsView(IView* view);

  protected:
    Controller();

  private:
    struct ViewEntry {
        IView* view;
        engine::ObjectId object;
        std::vector<std::string> names;
    };
    static bool SameView(const ViewEntry& entry, IView* view);
    std::mutex m_syncRoot;  // guards m_commandMap and m_viewCmdMap
    std::map<std::string, CommandType> m_commandMap;
    std::vector<ViewEntry> m_viewCmdMap;  // in insertion order
};

}  // namespace hall
