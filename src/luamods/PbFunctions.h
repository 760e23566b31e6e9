#pragma once
// The functions of the pb table, by the file that holds them.

#include <lua.hpp>

namespace hall::luamods {

// PbReflection.cpp: types, fields, enums, defaults and hooks.
int PbTypes(lua_State* L);
int PbType_(lua_State* L);
int PbFields(lua_State* L);
int PbField_(lua_State* L);
int PbEnum(lua_State* L);
int PbTypeFmt(lua_State* L);
int PbDefaults(lua_State* L);
int PbHook(lua_State* L);
int PbEncodeHook(lua_State* L);

}  // namespace hall::luamods
