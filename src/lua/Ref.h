#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lua/VmCore.h"

struct lua_State;

namespace hall::lua {

class Value;

// An owned reference to a Lua value, anchored in the registry. Copies share one anchor:
// Release() lets go of it for every copy at once (a released or VM-closed reference pushes
// nil and is never called); the last copy releases it too. Main thread only.
class Ref {
  public:
    Ref() = default;
    // References the value at `index` of `L` (the stack is left as it is). Nil gives an
    // empty reference.
    Ref(const std::shared_ptr<VmCore>& vm, lua_State* L, int index);

    // Something is referenced, not released, and its VM is open.
    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    void Release();
    // Pushes the value (nil when not valid) onto `L`, which must belong to the same VM.
    // Returns IsValid().
    bool Push(lua_State* L) const;
    // The Lua type of the value (LUA_TNIL when not valid).
    int Type() const;
    // Both refer to the same Lua value (raw equality).
    bool SameValue(const Ref& other) const;
    const std::shared_ptr<VmCore>& Vm() const;

  protected:
    struct Anchor {
        std::shared_ptr<VmCore> vm;
        int ref = -2;  // LUA_NOREF
        Anchor() = default;
        Anchor(const Anchor&) = delete;
        Anchor& operator=(const Anchor&) = delete;
        ~Anchor();
        void Release();
    };
    std::shared_ptr<Anchor> m_anchor;
};

// A Lua function held by the shell.
class FunctionRef : public Ref {
  public:
    FunctionRef() = default;
    FunctionRef(const std::shared_ptr<VmCore>& vm, lua_State* L, int index);

    // Calls the function with `args` and returns its results. A released reference (or a
    // closed VM) calls nothing and returns no results. A Lua error raises LuaError.
    std::vector<Value> Call(const std::vector<Value>& args) const;
    // The same into `results` (cleared first), whose storage a caller calling often keeps;
    // false when nothing was called.
    bool Call(const std::vector<Value>& args, std::vector<Value>& results) const;
};

// A Lua table held by the shell. Reads and writes are raw (no metamethods).
class TableRef : public Ref {
  public:
    TableRef() = default;
    TableRef(const std::shared_ptr<VmCore>& vm, lua_State* L, int index);
    // A new empty table in the VM.
    static TableRef Create(const std::shared_ptr<VmCore>& vm);

    Value Get(const std::string& key) const;
    Value Get(int index) const;
    void Set(const std::string& key, const Value& value) const;
    void Set(int index, const Value& value) const;
    // The border of the array part (the # operator without metamethods).
    int Length() const;
};

}  // namespace hall::lua
