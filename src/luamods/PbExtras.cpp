// pb.conv, pb.io and pb.unsafe: small helper modules around pb.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "luamods/PbState.h"
#include "luamods/SerializationModules.h"
#include "luamods/Wire.h"

namespace hall::luamods {

namespace {

int64_t ConvArg(lua_State* L, int arg) {
    return PbCheckInteger(L, arg);
}

Int64Mode Mode(lua_State* L) {
    return CurrentPbState(L)->options.int64Mode;
}

int ConvInt32(lua_State* L) {
    auto v = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(ConvArg(L, 1))));
    Int64Mode m = Mode(L);
    PushInt64(L, v, m != Int64Mode::kNumber, m);
    return 1;
}

int ConvUint32(lua_State* L) {
    lua_pushnumber(L, static_cast<uint32_t>(ConvArg(L, 1)));
    return 1;
}

int EncodeSint32(lua_State* L) {
    lua_pushnumber(L, wire::ZigZag32(static_cast<int32_t>(ConvArg(L, 1))));
    return 1;
}

int DecodeSint32(lua_State* L) {
    lua_pushnumber(L, wire::UnZigZag32(static_cast<uint32_t>(ConvArg(L, 1))));
    return 1;
}

int EncodeSint64(lua_State* L) {
    PushInt64(L, wire::ZigZag64(ConvArg(L, 1)), true, Mode(L));
    return 1;
}

int DecodeSint64(lua_State* L) {
    PushInt64(L, static_cast<uint64_t>(wire::UnZigZag64(static_cast<uint64_t>(ConvArg(L, 1)))), false,
              Mode(L));
    return 1;
}

int EncodeFloat(lua_State* L) {
    lua_pushnumber(L, wire::FloatBits(static_cast<float>(luaL_checknumber(L, 1))));
    return 1;
}

int DecodeFloat(lua_State* L) {
    lua_pushnumber(L, wire::BitsFloat(static_cast<uint32_t>(ConvArg(L, 1))));
    return 1;
}

int EncodeDouble(lua_State* L) {
    PushInt64(L, wire::DoubleBits(luaL_checknumber(L, 1)), true, Mode(L));
    return 1;
}

int DecodeDouble(lua_State* L) {
    lua_pushnumber(L, wire::BitsDouble(static_cast<uint64_t>(ConvArg(L, 1))));
    return 1;
}

const luaL_Reg kConv[] = {
    {"encode_int32", ConvInt32},
    {"decode_int32", ConvInt32},
    {"encode_uint32", ConvUint32},
    {"decode_uint32", ConvUint32},
    {"encode_sint32", EncodeSint32},
    {"decode_sint32", DecodeSint32},
    {"encode_sint64", EncodeSint64},
    {"decode_sint64", DecodeSint64},
    {"encode_float", EncodeFloat},
    {"decode_float", DecodeFloat},
    {"encode_double", EncodeDouble},
    {"decode_double", DecodeDouble},
    {nullptr, nullptr},
};

int FileError(lua_State* L, const char* name) {
    int en = errno;
    lua_pushnil(L);
    if (name)
        lua_pushfstring(L, "%s: %s", name, std::strerror(en));
    else
        lua_pushstring(L, std::strerror(en));
    lua_pushinteger(L, en);
    return 3;
}

int IoRead(lua_State* L) {
    const char* name = luaL_optstring(L, 1, nullptr);
    FILE* f = name ? std::fopen(name, "rb") : stdin;
    if (f == nullptr) return FileError(L, name);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    size_t n;
    do {
        char* p = luaL_prepbuffer(&b);
        n = std::fread(p, 1, LUAL_BUFFERSIZE, f);
        luaL_addsize(&b, n);
    } while (n == LUAL_BUFFERSIZE);
    bool failed = std::ferror(f) != 0;
    if (f != stdin) std::fclose(f);
    if (failed) return FileError(L, name);
    luaL_pushresult(&b);
    return 1;
}

int WriteArgs(lua_State* L, FILE* f, int from) {
    for (int i = from, top = lua_gettop(L); i <= top; ++i) {
        ByteView v = CheckByteView(L, i);
        if (std::fwrite(v.data, 1, v.size, f) != v.size) return -1;
    }
    return 0;
}

int IoWrite(lua_State* L) {
    for (int i = 1, top = lua_gettop(L); i <= top; ++i)
        CheckByteView(L, i);
    if (WriteArgs(L, stdout, 1) != 0) return FileError(L, nullptr);
    std::fflush(stdout);
    lua_pushboolean(L, 1);
    return 1;
}

int IoDump(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    for (int i = 2, top = lua_gettop(L); i <= top; ++i)
        CheckByteView(L, i);
    FILE* f = std::fopen(name, "wb");
    if (f == nullptr) return FileError(L, name);
    int rc = WriteArgs(L, f, 2);
    if (std::fclose(f) != 0) rc = -1;
    if (rc != 0) return FileError(L, name);
    lua_pushboolean(L, 1);
    return 1;
}

const luaL_Reg kIo[] = {{"read", IoRead}, {"write", IoWrite}, {"dump", IoDump}, {nullptr, nullptr}};

// Raw pointers come from other native code; the module's name says it trusts them. The
// size is checked before the pointer, as pb does.
const char* CheckPointer(lua_State* L, int arg, size_t* size, int sizeArg) {
    lua_Integer n = luaL_checkinteger(L, sizeArg);
    luaL_argcheck(L, n >= 0, sizeArg, "size must not be negative");
    const char* p = static_cast<const char*>(lua_touserdata(L, arg));
    if (p == nullptr)
        luaL_argerror(L, arg, lua_pushfstring(L, "userdata expected, got %s", luaL_typename(L, arg)));
    *size = static_cast<size_t>(n);
    return p;
}

int UnsafeLoad(lua_State* L) {
    PbCheckNotInHook(L);
    size_t n;
    const char* p = CheckPointer(L, 1, &n, 2);
    return PbLoadAndPush(L, p, n);
}

int UnsafeDecode(lua_State* L) {
    size_t n;
    const char* p = CheckPointer(L, 2, &n, 3);
    PbState* S = CurrentPbState(L);
    const PbType* t = CheckPbType(L, 1);
    if (lua_istable(L, 4)) {
        lua_settop(L, 4);
    } else {
        lua_settop(L, 3);
        lua_newtable(L);
    }
    PbDecodeMessage(L, S, t, p, n);
    return 1;
}

int UnsafeSlice(lua_State* L) {
    size_t n;
    const char* p = CheckPointer(L, 1, &n, 2);
    PushPbSlice(L, p, n, 0);
    return 1;
}

// Anything that is no string, buffer or slice gives a null pointer and 0.
int UnsafeToUserdata(lua_State* L) {
    ByteView v{nullptr, 0};
    if (!TestByteView(L, 1, &v)) v = ByteView{nullptr, 0};
    lua_pushlightuserdata(L, const_cast<char*>(v.data));
    lua_pushinteger(L, static_cast<lua_Integer>(v.size));
    return 2;
}

int UnsafeUse(lua_State* L) {
    PbCheckNotInHook(L);
    const char* opt = luaL_checkstring(L, 1);
    PbState* S = CurrentPbState(L);
    if (std::strcmp(opt, "global") == 0) {
        std::shared_ptr<PbSchema> g = PublishedPbSchema();
        bool has = g != nullptr;
        if (has) S->globalView = std::move(g);
        lua_pushboolean(L, has);
        return 1;
    }
    if (std::strcmp(opt, "local") == 0) {
        S->globalView.reset();
        lua_pushboolean(L, PublishedPbSchema() != nullptr);
        return 1;
    }
    return luaL_argerror(L, 1, "invalid option");
}

const luaL_Reg kUnsafe[] = {
    {"load", UnsafeLoad}, {"decode", UnsafeDecode}, {"slice", UnsafeSlice}, {"touserdata", UnsafeToUserdata},
    {"use", UnsafeUse},   {nullptr, nullptr},
};

int NewLib(lua_State* L, const luaL_Reg* fns) {
    lua_newtable(L);
    luaL_register(L, nullptr, fns);
    return 1;
}

}  // namespace

}  // namespace hall::luamods

extern "C" int luaopen_pb_conv(lua_State* L) {
    return hall::luamods::NewLib(L, hall::luamods::kConv);
}
extern "C" int luaopen_pb_io(lua_State* L) {
    return hall::luamods::NewLib(L, hall::luamods::kIo);
}
extern "C" int luaopen_pb_unsafe(lua_State* L) {
    return hall::luamods::NewLib(L, hall::luamods::kUnsafe);
}
