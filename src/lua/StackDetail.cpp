/*
 * Holds the checks behind the Stack conversions that need no template: they read a slot, and on a
 * mismatch throw an ArgError describing what was found. Indices are made absolute before anything
 * is pushed, so they keep naming the same slot.
 */
#include <cmath>
#include <string>

#include "lua/Stack.h"

namespace hall::lua::detail {

namespace {
// With four values on the stack, -1 becomes 4. Pseudo-indices such as the registry lie at or below
// LUA_REGISTRYINDEX and stay as they are.
int Absolute(lua_State* L, int index) {
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}
}  // namespace

std::string Describe(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TNONE) return "no value";
    // Handles are tried first, since luaL_typename would only call them userdata.
    if (Handle* h = ToHandle(L, index)) {
        if (!h->Live())
            return std::string(h->kind == Handle::Kind::Engine ? "destroyed " : "released ") +
                   h->cls->DisplayName();
        return h->cls->DisplayName();
    }
    return luaL_typename(L, index);
}

void ThrowTypeError(lua_State* L, int index, std::string_view expected) {
    throw ArgError(Absolute(L, index), std::string(expected) + " expected, got " + Describe(L, index));
}

bool IsNone(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TNONE;
}

double CheckNumber(lua_State* L, int index) {
    // Numeric strings are accepted, as the Lua libraries accept them. Zero is the only
    // result that needs a second look.
    lua_Number n = lua_tonumber(L, index);
    if (n == 0 && !lua_isnumber(L, index)) ThrowTypeError(L, index, "number");
    return n;
}

int64_t CheckInteger(lua_State* L, int index, double min, double max) {
    // Truncation comes before the range test, so -0.5 passes a minimum of 0. Infinities survive it
    // and fail the range.
    double d = std::trunc(CheckNumber(L, index));
    // Converting an out-of-range double to an integer is undefined: refuse it instead.
    if (std::isnan(d) || d < min || d > max)
        throw ArgError(Absolute(L, index), "number has no integer representation in range");
    return static_cast<int64_t>(d);
}

std::string_view CheckString(lua_State* L, int index) {
    int t = lua_type(L, index);
    if (t != LUA_TSTRING && t != LUA_TNUMBER) ThrowTypeError(L, index, "string");
    size_t n = 0;
    // Converts a number in place, so the slot holds a string afterwards.
    const char* p = lua_tolstring(L, index, &n);
    return std::string_view(p, n);
}

float FieldNumber(lua_State* L, int index, const char* field, float fallback, std::string_view type) {
    index = Absolute(L, index);
    lua_pushstring(L, field);
    // A raw read: a field supplied through __index counts as missing.
    lua_rawget(L, index);
    int t = lua_type(L, -1);
    if (t == LUA_TNIL) {
        lua_pop(L, 1);
        return fallback;
    }
    // Stricter than CheckNumber: a numeric string in a field is refused.
    if (t != LUA_TNUMBER) {
        lua_pop(L, 1);
        throw ArgError(index, std::string(type) + " expected, field '" + field + "' is not a number");
    }
    auto v = static_cast<float>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return v;
}

void PushValueTable(State&, lua_State* L, const char* type,
                    std::initializer_list<std::pair<const char*, float>> fields) {
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (auto [name, v] : fields) {
        lua_pushnumber(L, v);
        // No metatable is set yet, so no __newindex can interfere with these writes.
        lua_setfield(L, -2, name);
    }
    // The value type's metatable, when the binding registered one.
    lua_pushfstring(L, "hall.%s", type);
    // Without a registered table this pushes nil, which the else branch pops so that only the
    // value table remains.
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
}

}  // namespace hall::lua::detail
