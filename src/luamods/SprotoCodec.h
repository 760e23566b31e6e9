#pragma once
// sproto encode/decode between Lua tables and the wire format.

#include <lua.hpp>

#include "luamods/ByteBuffer.h"
#include "luamods/SprotoSchema.h"

namespace hall::luamods {

constexpr int kSprotoMaxDepth = 64;
constexpr size_t kSprotoMaxSize = 16 * 1024 * 1024;

// Encodes the table at idx as type t, appending to out; raises Lua errors on bad values.
void SprotoEncode(lua_State* L, const SprotoType* t, int idx, ByteBuffer* out);
// Decodes into the table on the stack top; returns the bytes consumed or -1 when malformed.
long SprotoDecode(lua_State* L, const SprotoType* t, const char* data, size_t size);
// Whether t belongs to a schema that has not been deleted (defined with the module).
bool SprotoTypeIsLive(const SprotoType* t);
// Pushes the default table of t.
void SprotoPushDefault(lua_State* L, const SprotoType* t);

}  // namespace hall::luamods
