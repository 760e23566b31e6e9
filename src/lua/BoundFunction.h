#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct lua_State;

namespace hall::lua {

class State;

// One C++ callable behind a Lua function, with the range of Lua argument counts it takes and a
// test of the argument types that raises nothing (for choosing among overloads).
struct OverloadBase {
    using KindFunction = std::string (*)(State&);
    int minArgs = 0;
    int maxArgs = 0;
    // What the reference says of it: the Lua kind of each parameter (self included for
    // methods), which may be left out, and the kind of the result.
    std::vector<KindFunction> argKinds;
    std::vector<bool> argOptional;
    KindFunction resultKind = nullptr;
    virtual ~OverloadBase() = default;
    virtual bool Matches(State& state, lua_State* L, int argCount) const = 0;
    // Reads the arguments (ArgError on a bad one), calls, pushes the results; returns their count.
    virtual int Invoke(State& state, lua_State* L) const = 0;
};

// A Lua-visible function: a name, whether its first argument is `self`, and its overloads.
// Owned by its class; Lua holds it as a light pointer in the closure's upvalue.
struct BoundFunction {
    State* state = nullptr;
    std::string name;
    bool method = false;
    int table = -1;  // registry reference of the table it is stored in
    std::vector<std::unique_ptr<OverloadBase>> overloads;

    // The overload for the arguments on L's stack, invoked. Raises C++ exceptions only.
    int Call(lua_State* L) const;
};

// Raised when no overload takes the given number of arguments.
class ArityError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// The C function of every bound closure: calls the function and turns a C++ exception into a
// Lua error once no C++ object is left in scope.
int DispatchBound(lua_State* L);
void PushBoundClosure(lua_State* L, BoundFunction* function);
}  // namespace detail

}  // namespace hall::lua
