/*
 * Calls a Lua function by dotted name with C++ arguments; one template converts a single result to
 * R, the other asks for none. Both push the handler, the function and the arguments in that order
 * before PCallAt, and a closed state or unresolved name ends the call early.
 */
#pragma once

#include <lua.hpp>

#include "lua/Stack.h"
#include "lua/State.h"

namespace hall::lua {

namespace detail {
struct TopRestore {
    lua_State* L;
    int top;
    ~TopRestore() {
        // Only shrinks the stack, since lua_settop to a higher top would pad it with nils.
        if (lua_gettop(L) > top) lua_settop(L, top);
    }
};
}  // namespace detail

template <class R, class... A>
std::optional<R> State::Call(const std::string& name, const A&... args) {
    if (!IsOpen()) return std::nullopt;
    VmEntry entry(*m_core);
    lua_State* L = m_core->L;
    // Declared after entry, so the stack is cut back before entry is destroyed, on early returns
    // and exceptions too.
    detail::TopRestore restore{L, lua_gettop(L)};
    int handler = PushHandler(L);
    if (!PushFunction(L, name)) return std::nullopt;
    luaL_checkstack(L, static_cast<int>(sizeof...(A)) + 2, "too many arguments");
    (Stack<std::decay_t<A>>::Push(*this, L, args), ...);
    PCallAt(L, handler, static_cast<int>(sizeof...(A)), 1);
    try {
        return Stack<R>::Check(*this, L, -1);
    } catch (const ArgError& e) {
        throw LuaError("bad result from '" + name + "' (" + e.what() + ")", "");
    }
}

template <class... A>
bool State::Invoke(const std::string& name, const A&... args) {
    if (!IsOpen()) return false;
    VmEntry entry(*m_core);
    lua_State* L = m_core->L;
    detail::TopRestore restore{L, lua_gettop(L)};
    int handler = PushHandler(L);
    if (!PushFunction(L, name)) return false;
    luaL_checkstack(L, static_cast<int>(sizeof...(A)) + 2, "too many arguments");
    (Stack<std::decay_t<A>>::Push(*this, L, args), ...);
    PCallAt(L, handler, static_cast<int>(sizeof...(A)), 0);
    return true;
}

}  // namespace hall::lua
