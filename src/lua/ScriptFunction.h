#pragma once

#include <any>
#include <memory>
#include <vector>

#include "lua/LuaCallback.h"

namespace hall::lua {

class ScriptFunction;
using ScriptFunctionPtr = std::shared_ptr<ScriptFunction>;

// A function from the scripts that a subsystem holds and calls later (tween callbacks, asset
// loads): the subsystem decides when it is called and released, without knowing Lua.
// Arguments are engine objects (engine::Object*, engine::Transform*), integers, or values that
// came from the scripts and go back unchanged (lua::Value); an empty std::any, or any other
// type, is nil. Tests stand in their own implementations.
class ScriptFunction {
  public:
    virtual ~ScriptFunction() = default;
    // Calls the function; nothing once it was released. An error raised by the script
    // propagates to the caller.
    virtual void Call(const std::vector<std::any>& args) = 0;
    virtual void Release() = 0;
    virtual bool IsReleased() const = 0;

    // The binding's callback as a ScriptFunction, called with `leadingArgs` before the
    // arguments of each call; nullptr when `function` holds no function.
    static ScriptFunctionPtr FromLua(LuaCallback function, std::vector<Value> leadingArgs = {});
};

}  // namespace hall::lua
