#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "engine/Component.h"
#include "lua/Value.h"

namespace hall {

// What the core (Util.CallMethod, the message hub's name listeners) needs of the Lua manager,
// without depending on the Lua host: calls by function name.
class IScriptHost {
  public:
    virtual ~IScriptHost() = default;

    // Calls the Lua function named by a dotted path with the arguments in order: its results,
    // or nothing when no such function exists (the binding logs it). A Lua error raises
    // lua::LuaError.
    virtual std::optional<std::vector<lua::Value>> CallFunction(const std::string& funcName,
                                                                const std::vector<lua::Value>& args) = 0;
    // One full garbage collection of the VM.
    virtual void LuaGC() = 0;

    // The registered Lua manager; nullptr when none is registered (before start-up, after
    // AppFacade.Clear, or once destroyed). Main thread only.
    static IScriptHost* Find() {
        if (!AppFacade::HasInstance()) return nullptr;
        auto* component = AppFacade::Instance().GetManager<engine::Component>(ManagerKeys::Lua);
        return dynamic_cast<IScriptHost*>(component);
    }

    // module.func(args...) through the registered Lua manager; nothing, without a log line,
    // when there is none (the shell's Util.CallMethod).
    static std::optional<std::vector<lua::Value>> CallMethod(const std::string& module,
                                                             const std::string& func,
                                                             const std::vector<lua::Value>& args) {
        IScriptHost* host = Find();
        if (!host) return std::nullopt;
        return host->CallFunction(module + "." + func, args);
    }
};

}  // namespace hall
