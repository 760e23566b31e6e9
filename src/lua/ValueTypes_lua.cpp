// The engine's value types on the Lua side: plain tables with number fields and a shared
// metatable, so that scripts and the shell exchange them without allocation of handles.
#include <lua.hpp>

#include <string>

#include "lua/StackGuard.h"
#include "lua/State.h"

namespace hall::lua {

namespace {
const char* const kValueTypes = R"lua(
local types = {}
local function define(name, fields, defaults)
  local mt = {}
  mt.__index = mt
  mt.__tostring = function(v)
    local parts = {}
    for i, f in ipairs(fields) do parts[i] = tostring(v[f]) end
    return name .. "(" .. table.concat(parts, ", ") .. ")"
  end
  mt.__eq = function(a, b)
    for _, f in ipairs(fields) do if a[f] ~= b[f] then return false end end
    return true
  end
  function mt.New(...)
    local args, v = {...}, {}
    for i, f in ipairs(fields) do v[f] = args[i] or defaults[i] end
    return setmetatable(v, mt)
  end
  setmetatable(mt, {__call = function(_, ...) return mt.New(...) end})
  types[name] = mt
  return mt
end
local V2 = define("Vector2", {"x", "y"}, {0, 0})
local V3 = define("Vector3", {"x", "y", "z"}, {0, 0, 0})
define("Color", {"r", "g", "b", "a"}, {0, 0, 0, 1})
define("Rect", {"x", "y", "width", "height"}, {0, 0, 0, 0})
for _, T in ipairs({V2, V3}) do
  T.__add = function(a, b) return T.New(a.x + b.x, a.y + b.y, a.z and (a.z + b.z)) end
  T.__sub = function(a, b) return T.New(a.x - b.x, a.y - b.y, a.z and (a.z - b.z)) end
  T.__mul = function(a, s) return T.New(a.x * s, a.y * s, a.z and a.z * s) end
  T.Magnitude = function(v) return math.sqrt(v.x * v.x + v.y * v.y + (v.z or 0) * (v.z or 0)) end
end
return types
)lua";
}  // namespace

void State::RegisterValueTypes() {
    lua_State* L = m_core->L;
    StackGuard guard(L, "RegisterValueTypes");
    if (luaL_loadbuffer(L, kValueTypes, std::char_traits<char>::length(kValueTypes), "=valuetypes") != 0 ||
        lua_pcall(L, 0, 1, 0) != 0) {
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        throw LuaError(message, "");
    }
    lua_pushnil(L);
    // lua_next needs the previous key on top, so each pass must consume the value and leave the
    // key.
    while (lua_next(L, -2)) {
        // registry["hall." .. name] = metatable; _G[name] = metatable
        lua_pushfstring(L, "hall.%s", lua_tostring(L, -2));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
        // From key, value the stack becomes key, value, key and then key, key, value; the rawset
        // takes the upper two and leaves the key for lua_next.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    lua_pop(L, 1);
}

}  // namespace hall::lua
