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
    // The parts are kept as Lua strings so that a call does not hash them again.
    lua_State* L = m_core->L;
    NamePath path;
    size_t start = 0;
    while (true) {
        size_t dot = name.find('.', start);
        std::string_view part(name.data() + start, (dot == std::string::npos ? name.size() : dot) - start);
        lua_pushlstring(L, part.data(), part.size());
        path.parts.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return m_paths.emplace(name, std::move(path)).first->second;
}

bool State::PushFunction(lua_State* L, const std::string& name) {
    if (!IsOpen()) return false;
    const NamePath& path = PathOf(name);
    int top = lua_gettop(L);
    // The holder so far: the globals first (read in place), then a stack slot.
    int holder = LUA_GLOBALSINDEX;
    bool found = true;
    const size_t count = path.parts.size();
    for (size_t i = 0; i < count; ++i) {
        if (lua_type(L, holder) != LUA_TTABLE) {
            found = false;
            break;
        }
        lua_rawgeti(L, LUA_REGISTRYINDEX, path.parts[i]);
        if (i + 1 == count || !lua_getmetatable(L, holder)) {
            // The last part is read raw; a holder without metatable reads the same either way.
            lua_rawget(L, holder);
        } else {
            lua_pop(L, 1);
            lua_pushcfunction(L, ProtectedGet);
            lua_pushvalue(L, holder);
            lua_pushvalue(L, -3);
            // An __index that raises finds nothing.
            found = lua_pcall(L, 2, 1, 0) == 0;
            lua_remove(L, -2);
            if (!found) break;
        }
        if (holder == LUA_GLOBALSINDEX)
            holder = top + 1;
        else
            lua_replace(L, holder);
    }
    if (found && holder != LUA_GLOBALSINDEX && lua_isfunction(L, holder)) return true;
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
    std::vector<Value> results;
    if (!CallFunction(name, args, results)) return std::nullopt;
    return results;
}

bool State::CallFunction(const std::string& name, const std::vector<Value>& args,
                         std::vector<Value>& results) {
    results.clear();
    if (!IsOpen()) return false;
    VmEntry entry(*m_core);
    lua_State* L = m_core->L;
    detail::TopRestore restore{L, lua_gettop(L)};
    int handler = PushHandler(L);
    if (!PushFunction(L, name)) return false;
    luaL_checkstack(L, static_cast<int>(args.size()) + 2, "too many arguments");
    for (const Value& arg : args)
        arg.Push(*this, L);
    int count = PCallAt(L, handler, static_cast<int>(args.size()), LUA_MULTRET);
    results.reserve(static_cast<size_t>(count));
    for (int i = count; i > 0; --i)
        results.push_back(Value::FromStack(*this, L, -i));
    return true;
}

}  // namespace hall::lua
