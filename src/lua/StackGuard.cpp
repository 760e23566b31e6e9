/*
 * Records the expected stack top on construction and compares it on destruction, passing a
 * mismatch to one handler shared by the whole program.
 */
#include "lua/StackGuard.h"

#include <cassert>
#include <exception>
#include <lua.hpp>
#include <string>

#include "engine/Log.h"

namespace hall::lua {

namespace {
// A function-local static is built on first use, so a guard in another static initialiser finds it
// ready.
StackGuard::FailureHandler& Handler() {
    static StackGuard::FailureHandler handler;
    return handler;
}

void DefaultFailure(const char* where, int expected, int actual) {
    engine::PlatformLog::Error(std::string("Lua stack unbalanced in ") + where + ": expected top " +
                               std::to_string(expected) + ", found " + std::to_string(actual));
    assert(false && "Lua stack unbalanced");
}
}  // namespace

StackGuard::StackGuard(lua_State* L, const char* where, int expectedDelta)
    : m_L(L),
      m_where(where),
      m_expected(lua_gettop(L) + expectedDelta),
      m_exceptions(std::uncaught_exceptions()) {}

StackGuard::~StackGuard() {
    // Counts are compared because a guard may itself be created during unwinding; only an
    // exception newer than the guard skips the check.
    if (std::uncaught_exceptions() > m_exceptions) return;
    int actual = lua_gettop(m_L);
    if (actual == m_expected) return;
    if (Handler())
        Handler()(m_where, m_expected, actual);
    else
        DefaultFailure(m_where, m_expected, actual);
}

void StackGuard::SetFailureHandler(FailureHandler handler) {
    Handler() = std::move(handler);
}

}  // namespace hall::lua
