#pragma once

#include <functional>

struct lua_State;

namespace hall::lua {

// Checks, when it goes out of scope, that the Lua stack is back where it was (plus the
// expected number of pushed values). Every registration function holds one. A failure is
// reported to the failure handler (by default: an error line, and an abort in debug builds);
// it is not checked while a C++ exception is leaving the scope.
class StackGuard {
  public:
    using FailureHandler = std::function<void(const char* where, int expected, int actual)>;

    StackGuard(lua_State* L, const char* where, int expectedDelta = 0);
    ~StackGuard();
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

    // Replaces the failure handler (tests); an empty handler restores the default.
    static void SetFailureHandler(FailureHandler handler);

  private:
    lua_State* m_L;
    const char* m_where;
    int m_expected;
    int m_exceptions;
};

}  // namespace hall::lua
