// The native libraries of the VM and the module searcher that reads scripts through the loader.
#include <lua.hpp>

#include <string>

#include "lua/State.h"
#include "luahost/LuaLoader.h"
#include "luahost/LuaManager.h"

#ifdef HALL_HAS_LUAMODS
#include "luamods/SerializationModules.h"
#endif

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_lpeg(lua_State* L);
int luaopen_bit(lua_State* L);
int luaopen_socket_core(lua_State* L);
}

namespace hall {

namespace {

// Runs an opener the way require would: with the module name, storing its result in
// package.loaded[name] unless the opener registered itself there.
void OpenModule(lua_State* L, const char* name, lua_CFunction opener) {
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 1);
    // The registry's "_LOADED" is the same table as package.loaded. From here the stack holds the
    // opener's result with this table above it.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(L, -1, name);
    bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!registered) {
        // A nil result is replaced by true, as require does, because storing nil would leave the
        // module looking unloaded. With true pushed on top, the result sits at -3, which is the
        // slot lua_replace fills.
        if (lua_isnil(L, -2)) {
            lua_pushboolean(L, 1);
            lua_replace(L, -3);
        }
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 2);
}

// Openers and lua_call may raise Lua errors, so this runs under RunProtected and not directly.
int OpenLibsProtected(lua_State* L) {
#ifdef HALL_HAS_LUAMODS
    luamods::OpenPb(L);
    luamods::OpenSprotoCore(L);
    luamods::OpenProtobufC(L);
#endif
    OpenModule(L, "lpeg", luaopen_lpeg);
    OpenModule(L, "bit", luaopen_bit);
    OpenModule(L, "socket.core", luaopen_socket_core);
    return 0;
}

// Stores the results under both names by hand, since these openers are called without a module
// name, and overwrites entries that are already there.
int OpenCJsonProtected(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushcfunction(L, luaopen_cjson);
    lua_call(L, 0, 1);
    lua_setfield(L, -2, "cjson");
    lua_pushcfunction(L, luaopen_cjson_safe);
    lua_call(L, 0, 1);
    lua_setfield(L, -2, "cjson.safe");
    lua_pop(L, 1);
    return 0;
}

void RunProtected(lua_State* L, lua_CFunction function) {
    // lua_cpcall catches an error that would otherwise reach Lua's panic handler, and the error
    // goes on as a C++ exception. The message is copied before the pop, since Lua may free the
    // string once it is off the stack.
    if (lua_cpcall(L, function, nullptr) != 0) {
        std::string message =
            lua_isstring(L, -1) ? lua_tostring(L, -1) : "error while opening the Lua libraries";
        lua_pop(L, 1);
        throw lua::LuaError(message, "");
    }
}

// package.loaders entry: a module a.b is the script "a/b" of the installed loader.
int SearchThroughLoader(lua_State* L) {
    // This can raise, so it stands before the try block, while there are no C++ objects whose
    // destructors a raise would skip.
    const char* module = luaL_checkstring(L, 1);
    bool failed = false;
    try {
        std::string name = module;
        for (char& c : name)
            if (c == '.') c = '/';
        LuaLoader* loader = LuaLoader::Instance();
        std::optional<std::string> bytes = loader ? loader->ReadFile(name) : std::nullopt;
        if (!bytes) {
            // A searcher that finds nothing returns text, and require joins the texts of its
            // searchers into its final "module not found" message.
            std::string tried = loader ? loader->FindFileError(name) : "\n\tno script loader";
            lua_pushlstring(L, tried.data(), tried.size());
        } else {
            std::string path = loader->FindFile(name);
            if (path.empty()) path = name;
            std::string chunk = "@" + path;
            // Mode "t" accepts source text and refuses precompiled chunks. On success the compiled
            // function stays on the stack for require to call.
            if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunk.c_str(), "t") != 0) {
                std::string message = "error loading module '" + std::string(module) + "' from file '" +
                                      path + "':\n\t" + lua_tostring(L, -1);
                lua_pop(L, 1);
                lua_pushlstring(L, message.data(), message.size());
                failed = true;
            }
        }
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
        failed = true;
    }
    // The C++ values are gone: raising is safe.
    if (failed) return lua_error(L);
    return 1;
}

}  // namespace

// Runs in Awake before a search path is set, which works because the searcher asks for the
// installed loader at the time of the require.
void LuaManager::InstallSearcher() {
    lua_State* L = m_lua->L();
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    // Second place: after the preloaded modules, before the file and C searchers.
    int n = static_cast<int>(lua_objlen(L, -1));
    // Moves entries up from the end so that none is overwritten: with 4 searchers, 4 goes to 5, 3
    // to 4 and 2 to 3, which frees place 2.
    for (int i = n; i >= 2; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushcfunction(L, SearchThroughLoader);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
}

void LuaManager::OpenLibs() {
    if (m_lua && m_lua->IsOpen()) RunProtected(m_lua->L(), OpenLibsProtected);
}

void LuaManager::OpenCJson() {
    if (m_lua && m_lua->IsOpen()) RunProtected(m_lua->L(), OpenCJsonProtected);
}

}  // namespace hall
