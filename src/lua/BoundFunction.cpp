#include "lua/BoundFunction.h"

#include <lua.hpp>

#include <cstring>

#include "lua/LuaError.h"

namespace hall::lua {

int BoundFunction::Call(lua_State* L) const {
    if (overloads.size() == 1) return overloads.front()->Invoke(*state, L);
    int argCount = lua_gettop(L);
    const OverloadBase* firstFit = nullptr;
    for (const auto& overload : overloads) {
        if (argCount < overload->minArgs || argCount > overload->maxArgs) continue;
        if (!firstFit) firstFit = overload.get();
        if (overload->Matches(*state, L, argCount)) return overload->Invoke(*state, L);
    }
    // No overload takes these types: the first one of a fitting count names the bad argument.
    if (firstFit) return firstFit->Invoke(*state, L);
    int given = method ? argCount - 1 : argCount;
    throw ArityError("wrong number of arguments to '" + name + "' (" + std::to_string(given) + " given)");
}

namespace detail {

namespace {
// Pushes "file:line:" of the Lua code that made the call. Property accessors are reached
// through a metamethod, so C frames between are skipped.
void PushWhere(lua_State* L) {
    lua_Debug ar;
    for (int level = 1; level <= 3 && lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Sl", &ar);
        if (std::strcmp(ar.source, "=[binding]") == 0) continue;  // the binding's own __index
        if (ar.currentline > 0) {
            lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
            return;
        }
        if (*ar.what != 'C') break;
    }
    lua_pushliteral(L, "");
}

// Pushes the text of a failed call (with the caller's position) onto L.
void PushArgError(lua_State* L, const BoundFunction& function, const ArgError& error) {
    std::string text;
    if (function.method && error.Index() == 1) {
        text = error.Destroyed()
                   ? "calling '" + function.name + "' on a destroyed object (" + error.what() + ")"
                   : "calling '" + function.name + "' on bad self (" + error.what() + ")";
    } else {
        int shown = function.method ? error.Index() - 1 : error.Index();
        text =
            "bad argument #" + std::to_string(shown) + " to '" + function.name + "' (" + error.what() + ")";
    }
    PushWhere(L);
    lua_pushlstring(L, text.data(), text.size());
    lua_concat(L, 2);
}

void PushFailure(lua_State* L, const char* what) {
    PushWhere(L);
    lua_pushstring(L, what);
    lua_concat(L, 2);
}
}  // namespace

int DispatchBound(lua_State* L) {
    const auto* function = static_cast<const BoundFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
    int results = -1;
    try {
        results = function->Call(L);
    } catch (const ArgError& e) {
        PushArgError(L, *function, e);
    } catch (const LuaError& e) {
        // A Lua error of a nested call already names its file and line.
        lua_pushstring(L, e.what());
    } catch (const std::exception& e) {
        PushFailure(L, e.what());
    }
    // Every C++ object of the call is gone here: raising the Lua error is safe.
    if (results < 0) return lua_error(L);
    return results;
}

void PushBoundClosure(lua_State* L, BoundFunction* function) {
    lua_pushlightuserdata(L, function);
    lua_pushcclosure(L, DispatchBound, 1);
}

}  // namespace detail

}  // namespace hall::lua
