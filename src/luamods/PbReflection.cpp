// Reflection functions of pb: types, fields, enums, type formats, default tables, hooks.

#include <cstring>

#include "luamods/PbReflection.h"
#include "luamods/PbState.h"

namespace hall::luamods {

namespace {

int PushTypeInfo(lua_State* L, const PbType* t) {
    lua_pushlstring(L, t->name.data(), t->name.size());
    lua_pushlstring(L, t->basename.data(), t->basename.size());
    lua_pushstring(L, t->Kind());
    return 3;
}

// pb.types() iterator: (_, name) gives the next live type after name, or the first.
int TypesIter(lua_State* L) {
    const PbSchema& schema = CurrentPbState(L)->Types();
    const auto& list = schema.Types();
    size_t i = 0;
    if (!lua_isnoneornil(L, 2)) {
        size_t len;
        const char* name = lua_tolstring(L, 2, &len);
        const PbType* t = name ? schema.Find(std::string_view(name, len)) : nullptr;
        if (t == nullptr) return 0;
        i = t->order + 1;
    }
    for (; i < list.size(); ++i) {
        if (!list[i]->dead) return PushTypeInfo(L, list[i]);
    }
    return 0;
}

int Types(lua_State* L) {
    lua_pushcfunction(L, TypesIter);
    lua_pushnil(L);
    lua_pushnil(L);
    return 3;
}

int Type(lua_State* L) {
    const PbType* t = TestPbType(L, 1);
    return t ? PushTypeInfo(L, t) : 0;
}

int PushFieldInfo(lua_State* L, const PbType* t, const PbField& f) {
    lua_pushlstring(L, f.name.data(), f.name.size());
    lua_pushinteger(L, f.number);
    if (f.type)
        lua_pushlstring(L, f.typeName.data(), f.typeName.size());
    else
        lua_pushstring(L, PbKindName(f.kind));
    if (f.hasDefault)
        lua_pushlstring(L, f.defaultText.data(), f.defaultText.size());
    else
        lua_pushnil(L);
    lua_pushstring(L, f.packed ? "packed" : f.repeated ? "repeated" : "optional");
    if (f.oneof >= 0 && static_cast<size_t>(f.oneof) < t->oneofs.size()) {
        lua_pushlstring(L, t->oneofs[f.oneof].data(), t->oneofs[f.oneof].size());
        lua_pushinteger(L, f.oneof);
        return 7;
    }
    return 5;
}

// An enum value reads as a field of no type: name, number, "<unknown>", nil, "optional".
int PushValueInfo(lua_State* L, const std::pair<std::string, int32_t>& v) {
    lua_pushlstring(L, v.first.data(), v.first.size());
    lua_pushinteger(L, v.second);
    lua_pushstring(L, PbKindName(0));
    lua_pushnil(L);
    lua_pushliteral(L, "optional");
    return 5;
}

int PushMemberInfo(lua_State* L, const PbType* t, int arg) {
    if (t->isEnum) {
        const std::pair<std::string, int32_t>* v = nullptr;
        if (lua_type(L, arg) == LUA_TNUMBER) {
            const std::string* n = t->NameOfValue(static_cast<int64_t>(lua_tonumber(L, arg)));
            if (n) v = t->ValueByName(*n);
        } else if (const char* n = lua_tostring(L, arg)) {
            v = t->ValueByName(n);
        }
        return v ? PushValueInfo(L, *v) : 0;
    }
    const PbField* f = nullptr;
    if (lua_type(L, arg) == LUA_TNUMBER) {
        f = t->FieldByNumber(static_cast<int32_t>(lua_tointeger(L, arg)));
    } else {
        size_t len;
        const char* n = lua_tolstring(L, arg, &len);
        if (n) f = t->FieldByName(std::string_view(n, len));
    }
    return f ? PushFieldInfo(L, t, *f) : 0;
}

int Field(lua_State* L) {
    const PbType* t = TestPbType(L, 1);
    return t ? PushMemberInfo(L, t, 2) : 0;
}

int FieldsIter(lua_State* L) {
    const PbType* t = TestPbType(L, lua_upvalueindex(1));
    auto i = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)));
    if (t == nullptr || i >= (t->isEnum ? t->values.size() : t->fields.size())) return 0;
    lua_pushinteger(L, static_cast<lua_Integer>(i) + 1);
    lua_replace(L, lua_upvalueindex(2));
    return t->isEnum ? PushValueInfo(L, t->values[i]) : PushFieldInfo(L, t, t->fields[i]);
}

int Fields(lua_State* L) {
    CheckPbType(L, 1);
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, FieldsIter, 2);
    lua_pushnil(L);
    lua_pushnil(L);
    return 3;
}

int Enum(lua_State* L) {
    const PbType* t = TestPbType(L, 1);
    if (t == nullptr) return 0;
    if (lua_type(L, 2) == LUA_TNUMBER) {
        const std::string* n = t->NameOfValue(static_cast<int64_t>(lua_tonumber(L, 2)));
        if (n == nullptr) return 0;
        lua_pushlstring(L, n->data(), n->size());
        return 1;
    }
    size_t len;
    const char* s = luaL_checklstring(L, 2, &len);
    const auto* v = t->ValueByName(std::string_view(s, len));
    if (v == nullptr) return 0;
    lua_pushinteger(L, v->second);
    return 1;
}

// "*array"/"*map" name the metatables of decoded containers rather than a type.
const char* ContainerKey(const char* name) {
    if (name[0] != '*') return nullptr;
    if (name[1] == 'a') return "*array";
    if (name[1] == 'm') return "*map";
    return nullptr;
}

int Defaults(lua_State* L) {
    PbState* S = CurrentPbState(L);
    const char* name = luaL_checkstring(L, 1);
    const char* ckey = ContainerKey(name);
    const PbType* t = ckey ? nullptr : TestPbType(L, 1);
    if (ckey == nullptr && t == nullptr) return luaL_argerror(L, 1, "type not found");
    bool set = lua_gettop(L) >= 2;
    lua_settop(L, 2);
    PushPbEnvTable(L, kEnvDefaults);  // 3
    if (ckey)
        lua_pushstring(L, ckey);
    else
        lua_pushlightuserdata(L, const_cast<PbType*>(t));  // 4
    if (!set) {
        if (ckey) {
            // The container metatable is created on first use, so scripts can fill it in.
            lua_rawget(L, 3);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                lua_newtable(L);
                lua_pushstring(L, ckey);
                lua_pushvalue(L, -2);
                lua_rawset(L, 3);
            }
        } else {
            PbPushDefaults(L, S, t);
        }
        return 1;
    }
    lua_pushvalue(L, 4);
    lua_rawget(L, 3);  // 5: previous
    lua_pushvalue(L, 4);
    if (lua_toboolean(L, 2))
        lua_pushvalue(L, 2);
    else
        lua_pushnil(L);
    lua_rawset(L, 3);
    return 1;
}

int HookCommon(lua_State* L, int slot) {
    const PbType* t = TestPbType(L, 1);
    if (t == nullptr) return luaL_argerror(L, 1, "type not found");
    bool set = lua_gettop(L) >= 2;
    if (set && !lua_isnil(L, 2) && !lua_isfunction(L, 2)) {
        return luaL_argerror(L, 2, lua_pushfstring(L, "function expected, got %s", luaL_typename(L, 2)));
    }
    lua_settop(L, 2);
    PushPbEnvTable(L, slot);
    lua_pushlightuserdata(L, const_cast<PbType*>(t));
    lua_rawget(L, 3);
    if (set) {
        lua_pushlightuserdata(L, const_cast<PbType*>(t));
        lua_pushvalue(L, 2);
        lua_rawset(L, 3);
    }
    return 1;
}

int Hook(lua_State* L) {
    return HookCommon(L, kEnvHooks);
}
int EncodeHook(lua_State* L) {
    return HookCommon(L, kEnvEncodeHooks);
}

// The one-letter names of field types (pack formats and more: 'g' group, 'S' message and
// 'v' enum name kinds that pb.buffer cannot pack).
struct KindChar {
    char c;
    int kind;
};
const KindChar kKindChars[] = {
    {'F', kDouble},  {'f', kFloat}, {'I', kInt64},    {'U', kUint64},   {'i', kInt32},   {'X', kFixed64},
    {'x', kFixed32}, {'b', kBool},  {'t', kString},   {'g', kGroup},    {'S', kMessage}, {'s', kBytes},
    {'u', kUint32},  {'v', kEnum},  {'y', kSfixed32}, {'Y', kSfixed64}, {'j', kSint32},  {'J', kSint64},
};

int TypeFmt(lua_State* L) {
    size_t len;
    const char* s = luaL_checklstring(L, 1, &len);
    if (len == 1) {
        for (const KindChar& k : kKindChars) {
            if (k.c == s[0]) {
                lua_pushstring(L, FieldKindName(k.kind));
                lua_pushinteger(L, k.kind);
                return 2;
            }
        }
        lua_pushliteral(L, "!");
        lua_pushinteger(L, -1);
        return 2;
    }
    const PbType* t = TestPbType(L, 1);
    if (t && !t->isEnum) {
        lua_pushliteral(L, "message");
        lua_pushinteger(L, kMessage);
        return 2;
    }
    int kind = FieldKindFromName(s, len);
    if (kind && kind != kMessage) {
        for (const KindChar& k : kKindChars) {
            if (k.kind == kind) {
                lua_pushlstring(L, &k.c, 1);
                lua_pushinteger(L, kind);
                return 2;
            }
        }
    }
    static const char* const kWires[] = {"varint", "64bit", "bytes", "gstart", "gend", "32bit"};
    static const char kWireFmt[] = "vqs!!d";
    for (int w = 0; w < 6; ++w) {
        if (std::strcmp(s, kWires[w]) == 0) {
            lua_pushlstring(L, kWireFmt + w, 1);
            lua_pushinteger(L, w);
            return 2;
        }
    }
    lua_pushliteral(L, "!");
    lua_pushinteger(L, -1);
    return 2;
}

}  // namespace

int PbTypes(lua_State* L) {
    return Types(L);
}
int PbTypeOf(lua_State* L) {
    return Type(L);
}
int PbFields(lua_State* L) {
    return Fields(L);
}
int PbFieldOf(lua_State* L) {
    return Field(L);
}
int PbEnum(lua_State* L) {
    return Enum(L);
}
int PbTypeFmt(lua_State* L) {
    return TypeFmt(L);
}
int PbDefaults(lua_State* L) {
    return Defaults(L);
}
int PbHook(lua_State* L) {
    return Hook(L);
}
int PbEncodeHook(lua_State* L) {
    return EncodeHook(L);
}

}  // namespace hall::luamods
