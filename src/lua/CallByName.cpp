// Calls from the shell into Lua by dotted function name.
#include <lua.hpp>

#include "engine/Log.h"
#include "lua/Call.h"
#include "lua/State.h"

namespace hall::lua {

namespace {
// holder[key] with metamethods, for a holder that has a metatable (its __index may raise).
int ProtectedGet(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}
}  // namespace

const State::NamePath& State::PathOf(const std::string& name) {
    auto it = m_paths.find(name);
    if (it != m_paths.end()) return it->second;
    // The parts are kept as Lua strings so that a call does not hash the name again.
    lua_State* L = m_core->L;
    lua_newtable(L);
    int count = 0;
    size_t start = 0;
    while (true) {
        size_t dot = name.find('.', start);
        std::string_view part(name.data() + start, (dot == std::string::npos ? name.size() : dot) - start);
        lua_pushlstring(L, part.data(), part.size());
        lua_rawseti(L, -2, ++count);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return m_paths.emplace(name, NamePath{ref, count}).first->second;
}

bool State::PushFunction(lua_State* L, const std::string& name) {
    if (!IsOpen()) return false;
    const NamePath& path = PathOf(name);
    int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, path.partsRef);
    int parts = top + 1;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bool found = true;
    for (int i = 1; i <= path.partCount; ++i) {
        // The holder so far is on top.
        if (!lua_istable(L, -1)) {
            found = false;
            break;
        }
        bool last = i == path.partCount;
        if (last || !lua_getmetatable(L, -1)) {
            // The last part is read raw; a holder without metatable reads the same either way.
            lua_rawgeti(L, parts, i);
            lua_rawget(L, -2);
        } else {
            lua_pop(L, 1);
            lua_pushcfunction(L, ProtectedGet);
            lua_pushvalue(L, -2);
            lua_rawgeti(L, parts, i);
            if (lua_pcall(L, 2, 1, 0) != 0) {
                found = false;  // an __index that raises finds nothing
                break;
            }
        }
        lua_remove(L, -2);
    }
    if (found && lua_isfunction(L, -1)) {
        lua_replace(L, parts);
        lua_settop(L, parts);
        return true;
    }
    lua_settop(L, top);
    engine::PlatformLog::Warning("Lua function " + name + " not exists");
    return false;
}

FunctionRef State::GetFunction(const std::string& name) {
    if (!IsOpen()) return {};
    lua_State* L = m_core->L;
    if (!PushFunction(L, name)) return {};
    FunctionRef f(m_core, L, -1);
    lua_pop(L, 1);
    return f;
}

std::optional<std::vector<Value>> State::CallFunction(const std::string& name,
                                                      const std::vector<Value>& args) {
    if (!IsOpen()) return std::nullopt;
    VmEntry entry(m_core);
    lua_State* L = m_core->L;
    detail::TopRestore restore{L, lua_gettop(L)};
    if (!PushFunction(L, name)) return std::nullopt;
    luaL_checkstack(L, static_cast<int>(args.size()) + 2, "too many arguments");
    for (const Value& arg : args)
        arg.Push(*this, L);
    int count = PCall(L, static_cast<int>(args.size()));
    std::vector<Value> results;
    results.reserve(count);
    for (int i = count; i > 0; --i)
        results.push_back(Value::FromStack(*this, L, -i));
    return results;
}

}  // namespace hall::lua
