#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "lua/LuaCallback.h"

namespace hall {

// A multicast callback without arguments: shell steps and Lua functions, called in the order
// they were added. A Lua error in one ends the call and propagates.
class FrameCallback {
  public:
    using Step = std::function<void()>;

    FrameCallback() = default;
    explicit FrameCallback(const lua::LuaCallback& function) { Add(function); }

    void Add(Step step);
    void Add(const lua::LuaCallback& function);
    // Removes the last entry holding the same Lua function.
    void Remove(const lua::LuaCallback& function);
    void Invoke() const;
    size_t Count() const { return m_entries.size(); }

  private:
    struct Entry {
        Step step;
        lua::LuaCallback function;
    };
    std::vector<Entry> m_entries;
};

// The game manager's two slots have types of their own, as scripts construct them by name.
class UpdateCallback : public FrameCallback {
  public:
    using FrameCallback::FrameCallback;
};

class GUICallback : public FrameCallback {
  public:
    using FrameCallback::FrameCallback;
};

}  // namespace hall
