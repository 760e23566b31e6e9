#pragma once
// Shared by the protobuf.c source files: argument checks and the Lua functions of each part.

#include <lua.hpp>

#include <cstddef>

#include "luamods/PbcObjects.h"

namespace hall::luamods {

PbcEnv* PbcCheckEnv(lua_State* L, int arg);
PbcRMessage* PbcCheckReader(lua_State* L, int arg);
PbcWMessage* PbcCheckWriter(lua_State* L, int arg);
PbcPattern* PbcCheckPattern(lua_State* L, int arg);
// A string, or a light userdata followed by a length.
const char* PbcDataArg(lua_State* L, int arg, size_t* size);
// Pushes one decoded value the way the wrapper reads it for the field's code.
void PbcPushValue(lua_State* L, const PbcField* f, const PbcValue& v);

int PbcDecode(lua_State* L);
int PbcRMessageNew(lua_State* L);
int PbcRMessageDelete(lua_State* L);
int PbcRMessageInteger(lua_State* L);
int PbcRMessageInt32(lua_State* L);
int PbcRMessageInt64(lua_State* L);
int PbcRMessageInt52(lua_State* L);
int PbcRMessageUint52(lua_State* L);
int PbcRMessageReal(lua_State* L);
int PbcRMessageString(lua_State* L);
int PbcRMessageMessage(lua_State* L);
int PbcRMessageSize(lua_State* L);

int PbcWMessageNew(lua_State* L);
int PbcWMessageDelete(lua_State* L);
int PbcWMessageInteger(lua_State* L);
int PbcWMessageReal(lua_State* L);
int PbcWMessageString(lua_State* L);
int PbcWMessageInt32(lua_State* L);
int PbcWMessageInt64(lua_State* L);
int PbcWMessageInt52(lua_State* L);
int PbcWMessageUint52(lua_State* L);
int PbcWMessageMessage(lua_State* L);
int PbcWMessageBuffer(lua_State* L);
int PbcWMessageBufferString(lua_State* L);

int PbcPatternNew(lua_State* L);
int PbcPatternDelete(lua_State* L);
int PbcPatternSize(lua_State* L);
int PbcPatternPack(lua_State* L);
int PbcPatternUnpack(lua_State* L);

}  // namespace hall::luamods
