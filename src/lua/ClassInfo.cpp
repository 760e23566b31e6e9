#include "lua/ClassInfo.h"

#include <lua.hpp>

#include <string>

#include "lua/BoundFunction.h"
#include "lua/Handle.h"
#include "lua/StackGuard.h"

namespace hall::lua {

void* ClassInfo::CastTo(void* pointer, const ClassInfo* target) const {
    const ClassInfo* cls = this;
    while (cls) {
        if (cls == target) return pointer;
        if (!cls->base || !cls->toBase) return nullptr;
        pointer = cls->toBase(pointer);
        cls = cls->base;
    }
    return nullptr;
}

bool ClassInfo::DerivesFrom(const ClassInfo* target) const {
    for (const ClassInfo* cls = this; cls; cls = cls->base)
        if (cls == target) return true;
    return false;
}

namespace detail {

namespace {

int NewTableRef(lua_State* L) {
    lua_newtable(L);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushRef(lua_State* L, int ref) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

const ClassInfo& InfoOf(lua_State* L, int upvalue) {
    return *static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(upvalue)));
}

// obj.key: a method (found through the base chain), else a property getter's value, else nil.
// Written in Lua so that the VM's compiler sees through the lookup of methods.
const char* const kInstanceIndex =
    "local methods, getters = ...\n"
    "return function(self, key)\n"
    "  local m = methods[key]\n"
    "  if m ~= nil then return m end\n"
    "  local g = getters[key]\n"
    "  if g ~= nil then return g(self) end\n"
    "  return nil\n"
    "end\n";

// Pushes the instance __index function of a class.
void PushInstanceIndex(lua_State* L, const ClassInfo& info) {
    if (luaL_loadbuffer(L, kInstanceIndex, std::char_traits<char>::length(kInstanceIndex), "=[binding]") != 0)
        lua_error(L);
    PushRef(L, info.methods);
    PushRef(L, info.getters);
    lua_call(L, 2, 1);
}

// obj.key = value: a property setter, else an error naming the member. Only C values are
// alive here, so raising directly is safe.
int InstanceNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    if (lua_isfunction(L, -1)) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_call(L, 2, 0);
        return 0;
    }
    lua_pop(L, 1);
    const char* cls = InfoOf(L, 3).DisplayName();
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(2));
    if (!lua_isnil(L, -1)) return luaL_error(L, "property '%s' of %s is read-only", key, cls);
    return luaL_error(L, "%s has no settable member '%s'", cls, key);
}

// Class.key: a static function (through the base chain), a static property's value, or an
// instance method (so that Class.Method(obj, ...) works).
int ClassIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(2));
    if (lua_isfunction(L, -1)) {
        lua_call(L, 0, 1);
        return 1;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(3));
    return 1;
}

// Class.key = value: a static property's setter; a read-only one is an error; other keys are
// stored in the class table (scripts extend classes).
int ClassNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    if (lua_isfunction(L, -1)) {
        lua_pushvalue(L, 3);
        lua_call(L, 1, 0);
        return 0;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(2));
    if (!lua_isnil(L, -1)) {
        const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
        return luaL_error(L, "%s.%s is read-only", InfoOf(L, 3).DisplayName(), key);
    }
    lua_pop(L, 1);
    lua_rawset(L, 1);
    return 0;
}

}  // namespace

void CreateClassTables(lua_State* L, ClassInfo& info) {
    StackGuard guard(L, "CreateClassTables");
    info.methods = NewTableRef(L);
    info.getters = NewTableRef(L);
    info.setters = NewTableRef(L);
    info.statics = NewTableRef(L);
    info.staticGetters = NewTableRef(L);
    info.staticSetters = NewTableRef(L);

    lua_newtable(L);  // instance metatable
    PushInstanceIndex(L, info);
    lua_setfield(L, -2, "__index");
    PushRef(L, info.setters);
    PushRef(L, info.getters);
    lua_pushlightuserdata(L, &info);
    lua_pushcclosure(L, InstanceNewIndex, 3);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, HandleGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, HandleToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushcfunction(L, HandleEq);
    lua_setfield(L, -2, "__eq");
    info.metatable = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_newtable(L);  // the class table
    lua_newtable(L);  // its metatable
    PushRef(L, info.statics);
    PushRef(L, info.staticGetters);
    PushRef(L, info.methods);
    lua_pushcclosure(L, ClassIndex, 3);
    lua_setfield(L, -2, "__index");
    PushRef(L, info.staticSetters);
    PushRef(L, info.staticGetters);
    lua_pushlightuserdata(L, &info);
    lua_pushcclosure(L, ClassNewIndex, 3);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    info.classTable = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LinkClassTables(lua_State* L, ClassInfo& info, const ClassInfo& base) {
    StackGuard guard(L, "LinkClassTables");
    const std::pair<int, int> pairs[] = {{info.methods, base.methods},
                                         {info.getters, base.getters},
                                         {info.setters, base.setters},
                                         {info.statics, base.statics},
                                         {info.staticGetters, base.staticGetters},
                                         {info.staticSetters, base.staticSetters}};
    for (auto [own, inherited] : pairs) {
        PushRef(L, own);
        lua_newtable(L);
        PushRef(L, inherited);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
    }
}

void PublishClass(lua_State* L, ClassInfo& info) {
    StackGuard guard(L, "PublishClass");
    PushRef(L, info.classTable);
    lua_setglobal(L, info.name.c_str());
}

}  // namespace detail

}  // namespace hall::lua
