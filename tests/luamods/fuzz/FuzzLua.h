#pragma once
// Shared by the fuzz targets: one Lua VM with the serialization modules, a Lua driver that
// defines fuzz(data), and a call per input. The driver returns false when a round trip that
// must work did not: that is a bug, and the target aborts.

#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "luamods/SerializationModules.h"

namespace hall::luamods::fuzz {

inline lua_State* g_L = nullptr;

inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz driver: %s\n", what);
    std::abort();
}

inline void Init(const char* driver) {
    g_L = luaL_newstate();
    luaL_openlibs(g_L);
    OpenPb(g_L);
    OpenSprotoCore(g_L);
    OpenProtobufC(g_L);
    lua_pushstring(g_L, HALL_FUZZ_DATA_DIR);
    lua_setglobal(g_L, "DATA_DIR");
    if (luaL_dostring(g_L, driver) != 0) Fail(lua_tostring(g_L, -1));
    lua_settop(g_L, 0);
    std::atexit([] { lua_close(g_L); });
}

inline void Run(const uint8_t* data, size_t size) {
    lua_getglobal(g_L, "fuzz");
    lua_pushlstring(g_L, reinterpret_cast<const char*>(data), size);
    if (lua_pcall(g_L, 1, 1, 0) != 0) Fail(lua_tostring(g_L, -1));
    if (!lua_toboolean(g_L, -1)) Fail("round trip failed");
    lua_settop(g_L, 0);
    // Whatever one input allocated is garbage now; collecting it here keeps the leak check
    // of libFuzzer, which looks at each input on its own, from blaming the collector's delay.
    lua_gc(g_L, LUA_GCCOLLECT, 0);
}

}  // namespace hall::luamods::fuzz
