#pragma once

#include <optional>
#include <vector>

#include "engine/Object.h"
#include "lua/Ref.h"
#include "lua/Value.h"

namespace hall::lua {

// The one type through which the shell holds a Lua function it will call later (event
// bindings, tweens, HTTP answers, notifications, delayed calls, resource callbacks): the
// function reference, the handle of the object that owns the binding, and an explicit
// release. A call never uses a released reference and never fires for a destroyed owner.
class LuaCallback {
  public:
    LuaCallback() = default;
    explicit LuaCallback(FunctionRef function, const engine::Object* owner = nullptr);

    void SetOwner(const engine::Object* owner);
    engine::ObjectId Owner() const { return m_owner; }

    // The function is held, not released, its VM is open, and the owner (when one was given)
    // is alive.
    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    // Lets go of the function (for every copy of this callback).
    void Release();

    // Calls the function: its results, or nothing when the callback is not valid. A Lua
    // error raises LuaError.
    std::optional<std::vector<Value>> Call(const std::vector<Value>& args) const;
    // The same into `results` (cleared first, its storage kept); false when not valid.
    bool Call(const std::vector<Value>& args, std::vector<Value>& results) const;

    const FunctionRef& Function() const { return m_function; }
    // Both hold the same Lua function.
    bool SameFunction(const LuaCallback& other) const { return m_function.SameValue(other.m_function); }

  private:
    FunctionRef m_function;
    engine::ObjectId m_owner;
};

}  // namespace hall::lua
