#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lua/LuaCallback.h"
#include "lua/Value.h"

namespace hall {

// The script listeners of one message name: by Lua function name and by function reference,
// each with the arguments given at registration, in registration order.
class MessageNotifier {
  public:
    using Args = std::vector<lua::Value>;

    // A name or function not yet present is added with `args`; one already present keeps its
    // first registration arguments.
    void Add(const std::optional<std::string>& luaFuncName, const lua::LuaCallback& luaFunc,
             const Args& args);
    // Removes the name and the function. The function's reference goes with its entry (a call
    // in progress keeps its own copy until it ends, so the removal takes effect from the next
    // call).
    void Remove(const std::optional<std::string>& luaFuncName, const lua::LuaCallback& luaFunc);
    void ClearAll();
    // Name listeners first (through the Lua manager; skipped without one), then function
    // listeners, each with its registration arguments followed by `args`. Works on copies, so
    // changes made by a listener apply from the next call. A Lua error ends the call.
    void Call(const Args& args);

    const std::vector<std::pair<std::string, Args>>& strCallBack() const { return m_strCallBack; }
    const std::vector<std::pair<lua::LuaCallback, Args>>& funcCallBack() const { return m_funcCallBack; }

  private:
    std::vector<std::pair<std::string, Args>> m_strCallBack;
    std::vector<std::pair<lua::LuaCallback, Args>> m_funcCallBack;
};

}  // namespace hall
