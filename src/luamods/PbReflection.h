#pragma once
// The pb functions that PbReflection.cpp holds: types, fields, enums, defaults and hooks.

#include <lua.hpp>

namespace hall::luamods {

int PbTypes(lua_State* L);
int PbTypeOf(lua_State* L);
int PbFields(lua_State* L);
int PbFieldOf(lua_State* L);
int PbEnum(lua_State* L);
int PbTypeFmt(lua_State* L);
int PbDefaults(lua_State* L);
int PbHook(lua_State* L);
int PbEncodeHook(lua_State* L);

}  // namespace hall::luamods
