#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/ScriptError.h"

namespace hall::lua {

// A Lua error that crossed into C++: the Lua message (it names the file and line) and the
// traceback taken where the error was raised. The VM stays usable after it.
// Every error made tells the process's observer, if one is set (a strict run ends at the first).
class LuaError : public engine::ScriptError {
  public:
    using Observer = std::function<void(const LuaError&)>;
    LuaError(const std::string& message, std::string traceback);
    // Main thread only; an empty observer clears it.
    static void SetObserver(Observer observer);
};

// A bad argument met while reading the arguments of a bound function: the Lua stack index of
// the argument and what was wrong with it ("number expected, got string"). The dispatcher
// turns it into "bad argument #n to 'Name' (...)" after leaving the C++ scope.
class ArgError : public std::runtime_error {
  public:
    ArgError(int index, const std::string& message, bool destroyed = false)
        : std::runtime_error(message), m_index(index), m_destroyed(destroyed) {}
    int Index() const { return m_index; }
    // The argument is a handle of an object that has been destroyed.
    bool Destroyed() const { return m_destroyed; }

  private:
    int m_index;
    bool m_destroyed;
};

}  // namespace hall::lua
