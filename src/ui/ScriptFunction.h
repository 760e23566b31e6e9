#pragma once

#include <any>
#include <memory>
#include <vector>

namespace hall {

// A function from the scripts that the shell holds and calls later. The UI helpers decide when
// it is called and released; the Lua registration supplies the implementation (the binding's
// callback: function reference, owner and explicit release). Arguments are engine objects
// (engine::Transform*), integers, or values that came from the scripts and go back unchanged;
// an empty std::any is nil.
class ScriptFunction {
  public:
    virtual ~ScriptFunction() = default;
    // Calls the function; nothing once it was released. An error raised by the script
    // propagates to the caller.
    virtual void Call(const std::vector<std::any>& args) = 0;
    virtual void Release() = 0;
    virtual bool IsReleased() const = 0;
};

using ScriptFunctionPtr = std::shared_ptr<ScriptFunction>;

}  // namespace hall
