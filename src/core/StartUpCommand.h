#pragma once

#include <functional>
#include <string>

#include "core/Interfaces.h"

namespace hall {

// The command bound to "StartUp": adds the managers in the order of the key table.
// Each subsystem tells the command how to add its manager (RegisterManager); keys without a
// registered manager are skipped.
class StartUpCommand : public ControllerCommand {
  public:
    void Execute(IMessage& message) override;

    using AddStep = std::function<void()>;
    static void RegisterManager(const std::string& key, AddStep add);
    static void UnregisterManager(const std::string& key);
    static bool HasManagerStep(const std::string& key);
};

}  // namespace hall
