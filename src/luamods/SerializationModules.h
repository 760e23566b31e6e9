#pragma once
// The native serialization modules of the Lua VM: pb (with pb.slice, pb.buffer, pb.conv,
// pb.io, pb.unsafe), sproto.core and protobuf.c. The Lua manager opens them in that order.

#include <lua.hpp>

extern "C" {
int luaopen_pb(lua_State* L);
int luaopen_pb_slice(lua_State* L);
int luaopen_pb_buffer(lua_State* L);
int luaopen_pb_conv(lua_State* L);
int luaopen_pb_io(lua_State* L);
int luaopen_pb_unsafe(lua_State* L);
int luaopen_sproto_core(lua_State* L);
int luaopen_protobuf_c(lua_State* L);
}

namespace hall::luamods {

// Sets package.loaded["pb"] and package.preload entries for "pb" and its five sub-modules,
// so that require finds them as it would find the shared library.
void OpenPb(lua_State* L);
// Sets package.loaded["sproto.core"] (and its preload entry).
void OpenSprotoCore(lua_State* L);
// Registers "protobuf.c" as luaL_register does: package.loaded["protobuf.c"] and the global
// table protobuf with field c.
void OpenProtobufC(lua_State* L);

}  // namespace hall::luamods
