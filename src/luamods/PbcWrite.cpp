// protobuf.c writing: the wmessage setters. Arguments are checked before any change.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "luamods/PbcModule.h"
#include "luamods/Wire.h"

namespace hall::luamods {

namespace {

struct Write {
    PbcWMessage* w;
    const PbcField* f;
};

Write CheckWrite(lua_State* L) {
    PbcWMessage* w = PbcCheckWriter(L, 1);
    size_t len;
    const char* key = luaL_checklstring(L, 2, &len);
    const PbcField* f = w->Type()->FieldByName(std::string_view(key, len));
    if (f == nullptr) luaL_error(L, "%s", key);  // the wrapper reports the unknown key by name
    return Write{w, f};
}

// 2^63 is where INT64_MAX lands once read into a double; it maps back there.
int64_t CheckInteger(lua_State* L, int arg) {
    double d = luaL_checknumber(L, arg);
    if (!(d >= -9223372036854775808.0 && d <= 9223372036854775808.0)) {
        luaL_argerror(L, arg, "number out of the integer range");
    }
    return d == 9223372036854775808.0 ? INT64_MAX : static_cast<int64_t>(d);
}

void CheckNotMessage(lua_State* L, const Write& wr) {
    if (wr.f->kind == kMessage) luaL_error(L, "%s is a message field", wr.f->name.c_str());
}

}  // namespace

int PbcWMessageNew(lua_State* L) {
    PbcEnv* env = PbcCheckEnv(L, 1);
    size_t len;
    const char* type = luaL_checklstring(L, 2, &len);
    const PbcMessage* m = env->Message(std::string_view(type, len));
    if (m == nullptr) {
        lua_pushlightuserdata(L, nullptr);
        return 1;
    }
    auto* w = new PbcWMessage(env, m);
    env->writers.insert(w);
    lua_pushlightuserdata(L, w);
    return 1;
}

int PbcWMessageDelete(lua_State* L) {
    if (lua_isnoneornil(L, 1) || lua_touserdata(L, 1) == nullptr) return 0;
    PbcWMessage* w = PbcCheckWriter(L, 1);
    if (w->Env()->writers.erase(w)) delete w;  // nested writers belong to their parent
    return 0;
}

int PbcWMessageInteger(lua_State* L) {
    Write wr = CheckWrite(L);
    CheckNotMessage(L, wr);
    int64_t v = CheckInteger(L, 3);
    if (wr.f->kind == kString || wr.f->kind == kBytes)
        return luaL_error(L, "Write string error : %s", wr.f->name.c_str());
    wr.w->SetVarint(wr.f, v);
    return 0;
}

int PbcWMessageReal(lua_State* L) {
    Write wr = CheckWrite(L);
    CheckNotMessage(L, wr);
    double v = luaL_checknumber(L, 3);
    if (wr.f->kind == kString || wr.f->kind == kBytes)
        return luaL_error(L, "Write string error : %s", wr.f->name.c_str());
    wr.w->SetReal(wr.f, v);
    return 0;
}

int PbcWMessageString(lua_State* L) {
    Write wr = CheckWrite(L);
    size_t len;
    const char* s = lua_tolstring(L, 3, &len);
    if (s == nullptr) return luaL_error(L, "Write string error : %s", luaL_typename(L, 3));
    bool ok = (wr.f->kind == kString || wr.f->kind == kBytes || wr.f->kind == kEnum) &&
              wr.w->SetString(wr.f, std::string_view(s, len));
    if (!ok) return luaL_error(L, "Write string error : %s", s);
    return 0;
}

int PbcWMessageInt32(lua_State* L) {
    Write wr = CheckWrite(L);
    CheckNotMessage(L, wr);
    if (!lua_islightuserdata(L, 3)) return luaL_error(L, "Need a lightuserdata for int32");
    auto v = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lua_touserdata(L, 3)));
    wr.w->SetFixed32(wr.f, v);
    return 0;
}

int PbcWMessageInt64(lua_State* L) {
    Write wr = CheckWrite(L);
    CheckNotMessage(L, wr);
    uint64_t v = 0;
    if (lua_type(L, 3) == LUA_TSTRING) {
        size_t len;
        const char* s = lua_tolstring(L, 3, &len);
        if (len != 8) return luaL_error(L, "Need an 8 length string for int64");
        const char* p = s;
        wire::GetFixed64(p, s + 8, v);
    } else if (lua_islightuserdata(L, 3)) {
        v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(lua_touserdata(L, 3)));
    } else {
        return luaL_error(L, "Need an int64 type");
    }
    wr.w->SetFixed64(wr.f, v);
    return 0;
}

// A 52-bit integer is written exactly as any other integer.
int PbcWMessageInt52(lua_State* L) {
    return PbcWMessageInteger(L);
}

int PbcWMessageUint52(lua_State* L) {
    Write wr = CheckWrite(L);
    CheckNotMessage(L, wr);
    double d = luaL_checknumber(L, 3);
    if (d < 0) return luaL_error(L, "negative number : %f passed to unsigned field", d);
    if (!(d < 18446744073709551616.0)) return luaL_argerror(L, 3, "number out of the integer range");
    if (wr.f->kind == kString || wr.f->kind == kBytes)
        return luaL_error(L, "Write string error : %s", wr.f->name.c_str());
    wr.w->SetVarint(wr.f, static_cast<int64_t>(static_cast<uint64_t>(d)));
    return 0;
}

int PbcWMessageMessage(lua_State* L) {
    Write wr = CheckWrite(L);
    if (wr.f->kind != kMessage) return luaL_error(L, "%s is not a message field", wr.f->name.c_str());
    lua_pushlightuserdata(L, wr.w->AddChild(wr.f));
    return 1;
}

int PbcWMessageBuffer(lua_State* L) {
    PbcWMessage* w = PbcCheckWriter(L, 1);
    const std::string& out = w->Serialize();
    lua_pushlightuserdata(L, const_cast<char*>(out.data()));
    lua_pushinteger(L, static_cast<lua_Integer>(out.size()));
    return 2;
}

int PbcWMessageBufferString(lua_State* L) {
    PbcWMessage* w = PbcCheckWriter(L, 1);
    const std::string& out = w->Serialize();
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

}  // namespace hall::luamods
