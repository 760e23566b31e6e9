/*
 * Makes the native serialization modules available to a Lua state. OpenPb and OpenSprotoCore
 * register openers in package.preload, then run the main one at once so that its result is already
 * loaded. OpenProtobufC calls its opener directly and discards the results. Each helper leaves the
 * stack as it found it.
 */
#include "luamods/SerializationModules.h"

namespace hall::luamods {

namespace {

void SetPreload(lua_State* L, const char* name, lua_CFunction opener) {
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, "preload");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, opener);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 2);
}

// Runs an opener and stores its result in package.loaded[name], as require would.
void Preopen(lua_State* L, const char* name, lua_CFunction opener) {
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 1);
    // In Lua 5.1 package.loaded is this registry table, so the store works even if a script has
    // replaced the global package.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

}  // namespace

void OpenPb(lua_State* L) {
    SetPreload(L, "pb", luaopen_pb);
    SetPreload(L, "pb.slice", luaopen_pb_slice);
    SetPreload(L, "pb.buffer", luaopen_pb_buffer);
    SetPreload(L, "pb.conv", luaopen_pb_conv);
    SetPreload(L, "pb.io", luaopen_pb_io);
    SetPreload(L, "pb.unsafe", luaopen_pb_unsafe);
    Preopen(L, "pb", luaopen_pb);
}

void OpenSprotoCore(lua_State* L) {
    SetPreload(L, "sproto.core", luaopen_sproto_core);
    Preopen(L, "sproto.core", luaopen_sproto_core);
}

void OpenProtobufC(lua_State* L) {
    lua_pushcfunction(L, luaopen_protobuf_c);
    lua_pushstring(L, "protobuf.c");
    lua_call(L, 1, 0);  // luaL_register fills package.loaded and the global itself
}

}  // namespace hall::luamods
