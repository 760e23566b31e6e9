// protobuf.c reading: _decode (straight into a Lua table) and the rmessage accessors.

#include <cstdint>

#include "luamods/PbcModule.h"
#include "luamods/Wire.h"

namespace hall::luamods {

namespace {

void PushFixed64String(lua_State* L, uint64_t u) {
    char b[8];
    wire::PutFixed64(b, u);
    lua_pushlstring(L, b, 8);
}

void PushFixed32Pointer(lua_State* L, uint32_t u) {
    lua_pushlightuserdata(L, reinterpret_cast<void*>(static_cast<uintptr_t>(u)));
}

// Appends the value on the stack top to tbl[f.name], creating the array.
void AppendTo(lua_State* L, int tbl, const PbcField* f) {
    lua_pushlstring(L, f->name.data(), f->name.size());
    lua_rawget(L, tbl);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlstring(L, f->name.data(), f->name.size());
        lua_pushvalue(L, -2);
        lua_rawset(L, tbl);
    }
    lua_insert(L, -2);
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 1);
}

enum class Step { kOk, kMalformed, kCallbackError, kReleased };

// Pushes one field value for _decode; message bytes go through the callback at cb, run
// protected so that the environment can be kept until the decode is over.
Step PushDecoded(lua_State* L, PbcEnv* env, int cb, const PbcField* f, const PbcValue& v) {
    if (f->kind != kMessage) {
        PbcPushValue(L, f, v);
        return Step::kOk;
    }
    lua_pushvalue(L, cb);
    lua_pushlstring(L, f->typeName.data(), f->typeName.size());
    lua_pushlstring(L, v.s.data(), v.s.size());
    ++env->busy;
    int rc = lua_pcall(L, 2, 1, 0);
    --env->busy;
    if (rc != 0) return Step::kCallbackError;
    return env->doomed ? Step::kReleased : Step::kOk;
}

Step DecodeStream(lua_State* L, PbcEnv* env, int cb, int tbl, const PbcMessage* m, const char* p,
                  const char* e) {
    while (p < e) {
        uint64_t tag;
        if (!wire::GetVarint(p, e, tag)) return Step::kMalformed;
        int wt = static_cast<int>(tag & 7);
        const PbcField* f = (tag >> 3) <= 0x7FFFFFFF ? m->FieldById(static_cast<int32_t>(tag >> 3)) : nullptr;
        if (f == nullptr) {
            if (!wire::SkipValue(p, e, wt)) return Step::kMalformed;
            continue;
        }
        int native = NativeWireType(f->kind);
        if (f->Repeated() && wt == wire::kBytes && native != wire::kBytes) {
            uint64_t n;
            if (!wire::GetVarint(p, e, n) || n > static_cast<uint64_t>(e - p)) return Step::kMalformed;
            const char* end = p + n;
            while (p < end) {
                PbcValue v;
                if (!PbcReadValue(f, p, end, v)) return Step::kMalformed;
                PbcPushValue(L, f, v);
                if (lua_isnil(L, -1))
                    lua_pop(L, 1);
                else
                    AppendTo(L, tbl, f);
            }
            continue;
        }
        if (wt != native) return Step::kMalformed;
        PbcValue v;
        if (!PbcReadValue(f, p, e, v)) return Step::kMalformed;
        Step step = PushDecoded(L, env, cb, f, v);
        if (step != Step::kOk) return step;
        if (f->Repeated()) {
            if (lua_isnil(L, -1))
                lua_pop(L, 1);
            else
                AppendTo(L, tbl, f);
        } else {
            lua_pushlstring(L, f->name.data(), f->name.size());
            lua_insert(L, -2);
            lua_rawset(L, tbl);
        }
    }
    return Step::kOk;
}

// The field named by the key argument, or an argument error.
const PbcField* CheckField(lua_State* L, const PbcMessage* m, int arg) {
    size_t len;
    const char* key = luaL_checklstring(L, arg, &len);
    const PbcField* f = m->FieldByName(std::string_view(key, len));
    if (f == nullptr) luaL_argerror(L, arg, lua_pushfstring(L, "no field '%s' in %s", key, m->name.c_str()));
    return f;
}

struct Read {
    PbcRMessage* r;
    const PbcField* f;
    const PbcValue* v;  // null: absent, use the default
};

Read CheckRead(lua_State* L) {
    PbcRMessage* r = PbcCheckReader(L, 1);
    const PbcField* f = CheckField(L, r->Type(), 2);
    lua_Integer index = luaL_optinteger(L, 3, 0);
    const auto* list = r->Values(f);
    const PbcValue* v =
        (list && index >= 0 && static_cast<size_t>(index) < list->size()) ? &(*list)[index] : nullptr;
    return Read{r, f, v};
}

}  // namespace

void PbcPushValue(lua_State* L, const PbcField* f, const PbcValue& v) {
    switch (f->Code() & ~kPbcRepeated) {
        case kPbcInt:
            lua_pushnumber(L, static_cast<int32_t>(PbcIntegerOf(f, v)));
            break;
        case kPbcReal:
            lua_pushnumber(L, v.r);
            break;
        case kPbcBool:
            lua_pushboolean(L, v.u != 0);
            break;
        case kPbcEnum: {
            auto it = f->enumType->byId.find(static_cast<int32_t>(v.u));
            if (it == f->enumType->byId.end())
                lua_pushnil(L);
            else
                lua_pushlstring(L, it->second.data(), it->second.size());
            break;
        }
        case kPbcString:
        case kPbcBytes:
        case kPbcMessage:
            lua_pushlstring(L, v.s.data(), v.s.size());
            break;
        case kPbcFixed64:
            PushFixed64String(L, v.u);
            break;
        case kPbcFixed32:
            PushFixed32Pointer(L, static_cast<uint32_t>(v.u));
            break;
        case kPbcInt64:
            lua_pushnumber(L, static_cast<double>(PbcIntegerOf(f, v)));
            break;
        case kPbcUint:
            lua_pushnumber(L, static_cast<double>(static_cast<uint64_t>(PbcIntegerOf(f, v))));
            break;
        default:
            lua_pushnil(L);
            break;
    }
}

int PbcDecode(lua_State* L) {
    PbcEnv* env = PbcCheckEnv(L, 1);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    luaL_checktype(L, 3, LUA_TTABLE);
    size_t tlen;
    const char* type = luaL_checklstring(L, 4, &tlen);
    size_t size;
    const char* data = PbcDataArg(L, 5, &size);
    const PbcMessage* m = env->Message(std::string_view(type, tlen));
    if (m == nullptr) {
        env->lastError = "Proto not found";
        lua_pushboolean(L, 0);
        return 1;
    }
    ++env->busy;
    Step step = DecodeStream(L, env, 2, 3, m, data, data + size);
    --env->busy;
    if (env->doomed) {
        if (env->busy == 0) delete env;
        if (step != Step::kCallbackError) return luaL_error(L, "protobuf env released during decode");
    } else if (step == Step::kMalformed) {
        env->lastError = "decode error";
    }
    if (step == Step::kCallbackError) return lua_error(L);
    lua_pushboolean(L, step == Step::kOk);
    return 1;
}

int PbcRMessageNew(lua_State* L) {
    PbcEnv* env = PbcCheckEnv(L, 1);
    size_t tlen;
    const char* type = luaL_checklstring(L, 2, &tlen);
    size_t size;
    const char* data = PbcDataArg(L, 3, &size);
    const PbcMessage* m = env->Message(std::string_view(type, tlen));
    if (m == nullptr) {
        env->lastError = "Proto not found";
        return 0;
    }
    auto* r = new PbcRMessage(env, m);
    if (!r->Parse(data, size)) {
        delete r;
        env->lastError = "decode error";
        return 0;
    }
    env->readers.insert(r);
    lua_pushlightuserdata(L, r);
    return 1;
}

int PbcRMessageDelete(lua_State* L) {
    if (lua_isnoneornil(L, 1)) return 0;
    PbcRMessage* r = PbcCheckReader(L, 1);
    if (r->Env()->readers.erase(r)) delete r;  // nested readers belong to their parent
    return 0;
}

int PbcRMessageInteger(lua_State* L) {
    Read rd = CheckRead(L);
    lua_pushnumber(L, static_cast<int32_t>(rd.v ? PbcIntegerOf(rd.f, *rd.v) : rd.f->defInt));
    return 1;
}

int PbcRMessageInt32(lua_State* L) {
    Read rd = CheckRead(L);
    PushFixed32Pointer(L, static_cast<uint32_t>(rd.v ? rd.v->u : static_cast<uint64_t>(rd.f->defInt)));
    return 1;
}

int PbcRMessageInt64(lua_State* L) {
    Read rd = CheckRead(L);
    PushFixed64String(L, rd.v ? rd.v->u : static_cast<uint64_t>(rd.f->defInt));
    return 1;
}

int PbcRMessageInt52(lua_State* L) {
    Read rd = CheckRead(L);
    lua_pushnumber(L, static_cast<double>(rd.v ? PbcIntegerOf(rd.f, *rd.v) : rd.f->defInt));
    return 1;
}

int PbcRMessageUint52(lua_State* L) {
    Read rd = CheckRead(L);
    lua_pushnumber(
        L, static_cast<double>(static_cast<uint64_t>(rd.v ? PbcIntegerOf(rd.f, *rd.v) : rd.f->defInt)));
    return 1;
}

int PbcRMessageReal(lua_State* L) {
    Read rd = CheckRead(L);
    if (rd.v) {
        bool real = rd.f->kind == kFloat || rd.f->kind == kDouble;
        lua_pushnumber(L, real ? rd.v->r : static_cast<double>(PbcIntegerOf(rd.f, *rd.v)));
    } else {
        lua_pushnumber(L, rd.f->kind == kFloat || rd.f->kind == kDouble ? rd.f->defReal
                                                                        : static_cast<double>(rd.f->defInt));
    }
    return 1;
}

int PbcRMessageString(lua_State* L) {
    Read rd = CheckRead(L);
    if (rd.f->kind == kEnum) {
        if (rd.v) {
            PbcPushValue(L, rd.f, *rd.v);
        } else {
            lua_pushlstring(L, rd.f->defString.data(), rd.f->defString.size());
        }
        return 1;
    }
    if (rd.v)
        lua_pushlstring(L, rd.v->s.data(), rd.v->s.size());
    else
        lua_pushlstring(L, rd.f->defString.data(), rd.f->defString.size());
    return 1;
}

int PbcRMessageMessage(lua_State* L) {
    PbcRMessage* r = PbcCheckReader(L, 1);
    const PbcField* f = CheckField(L, r->Type(), 2);
    lua_Integer index = luaL_optinteger(L, 3, 0);
    if (f->kind != kMessage) return luaL_argerror(L, 2, "not a message field");
    lua_pushlightuserdata(L, r->Child(f, index < 0 ? SIZE_MAX : static_cast<size_t>(index)));
    return 1;
}

int PbcRMessageSize(lua_State* L) {
    PbcRMessage* r = PbcCheckReader(L, 1);
    const PbcField* f = CheckField(L, r->Type(), 2);
    const auto* list = r->Values(f);
    lua_pushinteger(L, list ? static_cast<lua_Integer>(list->size()) : 0);
    return 1;
}

}  // namespace hall::luamods
