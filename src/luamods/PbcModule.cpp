// protobuf.c: the low-level functions that the protobuf.lua wrapper calls. Objects are light
// userdata; each is checked against the live set before use. Lua errors are raised only
// after C++ work is done (or before it starts), never across live C++ objects.

#include <cstdint>
#include <cstring>

#include "luamods/PbcModule.h"
#include "luamods/PbcObjects.h"
#include "luamods/SerializationModules.h"
#include "luamods/Wire.h"

namespace hall::luamods {

namespace {

// Metatable name of the collectable box that _gc makes; GcCollect and the _add_ functions
// recognise a box by it.
const char kGcMeta[] = "protobuf.c.env";

// Lua does not collect light userdata, so the environment has no finaliser until _gc wraps it in a
// box. It is tracked before the push, so the script's pointer passes PbcCheckEnv from the start.
int EnvNew(lua_State* L) {
    auto* env = new PbcEnv();
    PbcTrack(env, PbcKind::kEnv);
    lua_pushlightuserdata(L, env);
    return 1;
}

int EnvRegister(lua_State* L) {
    PbcEnv* env = PbcCheckEnv(L, 1);
    size_t len;
    const char* data;
    if (lua_islightuserdata(L, 2)) {
        data = static_cast<const char*>(lua_touserdata(L, 2));
        len = static_cast<size_t>(luaL_checkinteger(L, 3));
        // A null pointer passes only with length 0, and Register then gets an empty string in its
        // place.
        luaL_argcheck(L, data != nullptr || len == 0, 2, "null pointer");
    } else {
        data = luaL_checklstring(L, 2, &len);
    }
    // The Lua error is generic; the reason stays in lastError until the script asks for it with
    // _last_error.
    if (!env->Register(data ? data : "", len)) return luaL_error(L, "register fail");
    return 0;
}

// Without a third argument this only tells whether the message type exists. With a field name it
// returns the field's code, followed by the type name for messages and enums: a repeated message
// field gives 134 (6 + 128) and its type. An unknown message or field gives kPbcNone alone.
int EnvType(lua_State* L) {
    PbcEnv* env = PbcCheckEnv(L, 1);
    size_t len;
    const char* name = luaL_checklstring(L, 2, &len);
    const PbcMessage* m = env->Message(std::string_view(name, len));
    if (lua_isnoneornil(L, 3)) {
        lua_pushboolean(L, m != nullptr);
        return 1;
    }
    size_t klen;
    const char* key = luaL_checklstring(L, 3, &klen);
    const PbcField* f = m ? m->FieldByName(std::string_view(key, klen)) : nullptr;
    if (f == nullptr) {
        lua_pushinteger(L, kPbcNone);
        return 1;
    }
    lua_pushinteger(L, f->Code());
    // Tests the kind and not the code, because the code of a repeated field is shifted by 128.
    if (f->kind == kMessage || f->kind == kEnum) {
        lua_pushlstring(L, f->typeName.data(), f->typeName.size());
        return 2;
    }
    return 1;
}

// Returns no value at all for an unknown enum or name, so a script can tell a missing entry from a
// real id of 0.
int EnvEnumId(lua_State* L) {
    PbcEnv* env = PbcCheckEnv(L, 1);
    size_t len, nlen;
    const char* type = luaL_checklstring(L, 2, &len);
    const char* name = luaL_checklstring(L, 3, &nlen);
    const PbcEnum* e = env->Enum(std::string_view(type, len));
    if (e == nullptr) return 0;
    auto it = e->byName.find(std::string_view(name, nlen));
    if (it == e->byName.end()) return 0;
    lua_pushinteger(L, it->second);
    return 1;
}

// Reading the message also clears it. The push copies the text into Lua first, so a second call
// returns an empty string unless another failure came between.
int LastError(lua_State* L) {
    PbcEnv* env = PbcCheckEnv(L, 1);
    lua_pushlstring(L, env->lastError.data(), env->lastError.size());
    env->lastError.clear();
    return 1;
}

// Finaliser of the box. Two boxes may hold the same environment, so the live set decides: the
// first one collected releases it, and the next finds it no longer tracked.
int GcCollect(lua_State* L) {
    auto** box = static_cast<PbcEnv**>(luaL_checkudata(L, 1, kGcMeta));
    if (*box && PbcIsLive(*box, PbcKind::kEnv)) {
        // Untracking comes first, so an environment that is only marked as doomed is already
        // refused by PbcCheckEnv.
        PbcUntrack(*box);
        if ((*box)->busy > 0)
            (*box)->doomed = true;
        else
            delete *box;
    }
    *box = nullptr;
    return 0;
}

// The box is filled before it gets its metatable, so GcCollect never reads an unset pointer. The
// metatable is built on the first call and reused from the registry afterwards.
int Gc(lua_State* L) {
    PbcEnv* env = PbcCheckEnv(L, 1);
    auto** box = static_cast<PbcEnv**>(lua_newuserdata(L, sizeof(PbcEnv*)));
    *box = env;
    if (luaL_newmetatable(L, kGcMeta)) {
        lua_pushcfunction(L, GcCollect);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    return 1;
}

// Everything an environment creates is released with it, so attaching only checks.
int AddPattern(lua_State* L) {
    luaL_checkudata(L, 1, kGcMeta);
    PbcCheckPattern(L, 2);
    return 0;
}

int AddRMessage(lua_State* L) {
    luaL_checkudata(L, 1, kGcMeta);
    PbcCheckReader(L, 2);
    return 0;
}

// luaL_register stops at the null pair, so it must stay last.
const luaL_Reg kFunctions[] = {
    {"_env_new", EnvNew},
    {"_env_register", EnvRegister},
    {"_env_type", EnvType},
    {"_env_enum_id", EnvEnumId},
    {"_last_error", LastError},
    {"_decode", PbcDecode},
    {"_rmessage_new", PbcRMessageNew},
    {"_rmessage_delete", PbcRMessageDelete},
    {"_rmessage_integer", PbcRMessageInteger},
    {"_rmessage_int32", PbcRMessageInt32},
    {"_rmessage_int64", PbcRMessageInt64},
    {"_rmessage_int52", PbcRMessageInt52},
    {"_rmessage_uint52", PbcRMessageUint52},
    {"_rmessage_real", PbcRMessageReal},
    {"_rmessage_string", PbcRMessageString},
    {"_rmessage_message", PbcRMessageMessage},
    {"_rmessage_size", PbcRMessageSize},
    {"_wmessage_new", PbcWMessageNew},
    {"_wmessage_delete", PbcWMessageDelete},
    {"_wmessage_integer", PbcWMessageInteger},
    {"_wmessage_real", PbcWMessageReal},
    {"_wmessage_string", PbcWMessageString},
    {"_wmessage_int32", PbcWMessageInt32},
    {"_wmessage_int64", PbcWMessageInt64},
    {"_wmessage_int52", PbcWMessageInt52},
    {"_wmessage_uint52", PbcWMessageUint52},
    {"_wmessage_message", PbcWMessageMessage},
    {"_wmessage_buffer", PbcWMessageBuffer},
    {"_wmessage_buffer_string", PbcWMessageBufferString},
    {"_pattern_new", PbcPatternNew},
    {"_pattern_delete", PbcPatternDelete},
    {"_pattern_size", PbcPatternSize},
    {"_pattern_pack", PbcPatternPack},
    {"_pattern_unpack", PbcPatternUnpack},
    {"_gc", Gc},
    {"_add_pattern", AddPattern},
    {"_add_rmessage", AddRMessage},
    {nullptr, nullptr},
};

}  // namespace

// The pointer is looked up by address and kind before anything is read through it, so a reader
// passed as an environment is refused too. luaL_argerror does not return, which means the cast is
// reached only for a live object.
PbcEnv* PbcCheckEnv(lua_State* L, int arg) {
    void* p = lua_touserdata(L, arg);
    if (!lua_islightuserdata(L, arg) || !PbcIsLive(p, PbcKind::kEnv))
        luaL_argerror(L, arg, "protobuf env expected");
    return static_cast<PbcEnv*>(p);
}

// Nested readers pass as well, since the PbcRMessage constructor tracks each one.
PbcRMessage* PbcCheckReader(lua_State* L, int arg) {
    void* p = lua_touserdata(L, arg);
    if (!lua_islightuserdata(L, arg) || !PbcIsLive(p, PbcKind::kReader))
        luaL_argerror(L, arg, "rmessage expected");
    return static_cast<PbcRMessage*>(p);
}

PbcWMessage* PbcCheckWriter(lua_State* L, int arg) {
    void* p = lua_touserdata(L, arg);
    if (!lua_islightuserdata(L, arg) || !PbcIsLive(p, PbcKind::kWriter))
        luaL_argerror(L, arg, "wmessage expected");
    return static_cast<PbcWMessage*>(p);
}

PbcPattern* PbcCheckPattern(lua_State* L, int arg) {
    void* p = lua_touserdata(L, arg);
    if (!lua_islightuserdata(L, arg) || !PbcIsLive(p, PbcKind::kPattern))
        luaL_argerror(L, arg, "pattern expected");
    return static_cast<PbcPattern*>(p);
}

// Tests the exact type, so a number is refused and not converted to a string. The returned bytes
// still belong to Lua or the caller: a string stays valid while it is on the stack, a raw buffer
// as long as its owner keeps it. The result is not null even for an empty buffer.
const char* PbcDataArg(lua_State* L, int arg, size_t* size) {
    if (lua_type(L, arg) == LUA_TSTRING) return lua_tolstring(L, arg, size);
    if (lua_islightuserdata(L, arg)) {
        const char* p = static_cast<const char*>(lua_touserdata(L, arg));
        lua_Integer n = luaL_checkinteger(L, arg + 1);
        luaL_argcheck(L, n >= 0 && (p != nullptr || n == 0), arg + 1, "invalid buffer");
        *size = static_cast<size_t>(n);
        return p ? p : "";
    }
    luaL_argerror(L, arg,
                  lua_pushfstring(L, "string or lightuserdata expected, got %s", luaL_typename(L, arg)));
    return nullptr;
}

}  // namespace hall::luamods

// Lua's loader turns the dot of "protobuf.c" into an underscore to find this symbol, which needs C
// linkage to keep its plain name. luaL_register leaves the module table on the stack as the
// result.
extern "C" int luaopen_protobuf_c(lua_State* L) {
    luaL_register(L, "protobuf.c", hall::luamods::kFunctions);
    return 1;
}
