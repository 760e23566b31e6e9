// The functions of the pb table: loading, encoding, decoding, hex helpers, options, states.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "luamods/ByteBuffer.h"
#include "luamods/DescriptorSet.h"
#include "luamods/PbReflection.h"
#include "luamods/PbState.h"
#include "luamods/SerializationModules.h"

namespace hall::luamods {

namespace {

bool MessagesNamed(const std::vector<MessageDesc>& messages);

bool FieldsNamed(const std::vector<FieldDesc>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const FieldDesc& f) { return !f.name.empty(); });
}

bool EnumsNamed(const std::vector<EnumDesc>& enums) {
    for (const auto& e : enums) {
        for (const auto& v : e.values) {
            if (v.first.empty()) return false;
        }
    }
    return true;
}

bool MessagesNamed(const std::vector<MessageDesc>& messages) {
    for (const auto& m : messages) {
        if (!FieldsNamed(m.fields) || !FieldsNamed(m.extensions) || !EnumsNamed(m.enums) ||
            !MessagesNamed(m.nested))
            return false;
    }
    return true;
}

// A field or enum value without a name cannot be looked up: the whole set is refused.
bool AllNamed(const std::vector<FileDesc>& files) {
    for (const auto& f : files) {
        if (!MessagesNamed(f.messages) || !EnumsNamed(f.enums) || !FieldsNamed(f.extensions)) return false;
    }
    return true;
}

// Parses and merges a descriptor set; C++ objects live only inside this function, which
// raises no Lua error.
bool LoadDescriptors(PbState* S, const char* data, size_t size, size_t* pos) {
    std::vector<FileDesc> files;
    size_t errorPos = 0;
    bool ok = ParseDescriptorSet(data, size, files, errorPos) && AllNamed(files);
    if (ok) {
        S->schema->Load(files);
        PublishPbSchema(S->schema);
    }
    *pos = errorPos;
    return ok;
}

void ResetEnvSlot(lua_State* L, int slot, bool keepContainers) {
    PushCurrentPbState(L);
    lua_getfenv(L, -1);
    lua_newtable(L);
    if (keepContainers) {
        lua_rawgeti(L, -2, slot);
        for (const char* k : {"*array", "*map"}) {
            lua_getfield(L, -1, k);
            lua_setfield(L, -3, k);
        }
        lua_pop(L, 1);
    }
    lua_rawseti(L, -2, slot);
    lua_pop(L, 2);
}

int PushLoadResult(lua_State* L, bool ok, size_t pos) {
    ResetEnvSlot(L, kEnvDefaults, true);
    lua_pushboolean(L, ok);
    lua_pushinteger(L, static_cast<lua_Integer>(pos) + 1);
    return 2;
}

int Load(lua_State* L) {
    PbCheckNotInHook(L);
    ByteView v = CheckByteView(L, 1);
    return PbLoadAndPush(L, v.data, v.size);
}

int LoadFile(lua_State* L) {
    PbCheckNotInHook(L);
    const char* name = luaL_checkstring(L, 1);
    FILE* f = std::fopen(name, "rb");
    if (f == nullptr) {
        int en = errno;
        lua_pushnil(L);
        lua_pushfstring(L, "%s: %s", name, std::strerror(en));
        lua_pushinteger(L, en);
        return 3;
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    size_t n;
    do {
        char* p = luaL_prepbuffer(&b);
        n = std::fread(p, 1, LUAL_BUFFERSIZE, f);
        luaL_addsize(&b, n);
    } while (n == LUAL_BUFFERSIZE);
    std::fclose(f);
    luaL_pushresult(&b);
    size_t len;
    const char* data = lua_tolstring(L, -1, &len);
    size_t pos;
    bool ok = LoadDescriptors(CurrentPbState(L), data, len, &pos);
    return PushLoadResult(L, ok, pos);
}

int Clear(lua_State* L) {
    PbCheckNotInHook(L);
    PbState* S = CurrentPbState(L);
    if (lua_isnoneornil(L, 1)) {
        S->schema->ClearAll();
        ResetEnvSlot(L, kEnvDefaults, false);
        ResetEnvSlot(L, kEnvHooks, false);
        ResetEnvSlot(L, kEnvEncodeHooks, false);
        return 0;
    }
    PbType* t = TestPbType(L, 1);
    if (t == nullptr) return 0;  // nothing to clear
    if (lua_isnoneornil(L, 2)) {
        S->schema->ClearType(t);
    } else if (lua_type(L, 2) == LUA_TNUMBER) {
        S->schema->RemoveField(t, std::string_view(), static_cast<int32_t>(lua_tointeger(L, 2)));
    } else {
        size_t len;
        const char* n = luaL_checklstring(L, 2, &len);
        S->schema->RemoveField(t, std::string_view(n, len), 0);
    }
    ResetEnvSlot(L, kEnvDefaults, true);
    return 0;
}

int Encode(lua_State* L) {
    PbState* S = CurrentPbState(L);
    const PbType* t = CheckPbType(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    ByteBuffer* out = static_cast<ByteBuffer*>(luaL_testudata(L, 3, kPbBufferMeta));
    if (out) {
        PbEncodeMessage(L, S, t, 2, out, true);
        lua_settop(L, 3);
        return 1;
    }
    out = PushByteBuffer(L);
    PbEncodeMessage(L, S, t, 2, out, true);
    lua_pushlstring(L, out->data, out->size);
    return 1;
}

int Decode(lua_State* L) {
    PbState* S = CurrentPbState(L);
    const PbType* t = CheckPbType(L, 1);
    ByteView v{"", 0};
    if (!lua_isnoneornil(L, 2)) v = CheckByteView(L, 2);
    if (S->options.enableHooks && lua_type(L, 2) != LUA_TSTRING && v.size) {
        // A hook could change the buffer or slice under the decoder: read a copy.
        lua_pushlstring(L, v.data, v.size);
        lua_replace(L, 2);
        v.data = lua_tolstring(L, 2, &v.size);
    }
    if (lua_istable(L, 3)) {
        lua_settop(L, 3);
    } else {
        lua_settop(L, 2);
        lua_newtable(L);
    }
    PbDecodeMessage(L, S, t, v.data, v.size);
    return 1;
}

int Pack(lua_State* L) {
    PbState* S = CurrentPbState(L);
    const PbType* t = CheckPbType(L, 1);
    auto* out = static_cast<ByteBuffer*>(luaL_testudata(L, 2, kPbBufferMeta));
    if (out) {
        PbPackValues(L, S, t, 3, out);
        lua_pushvalue(L, 2);
        return 1;
    }
    int top = lua_gettop(L);
    out = PushByteBuffer(L);
    lua_insert(L, 2);  // keep the values contiguous after the buffer
    PbPackValues(L, S, t, 3, out);
    lua_settop(L, top + 1);
    lua_pushlstring(L, out->data, out->size);
    return 1;
}

// pb.unpack: one value per field in number order. A field absent from the data gets, when
// the type fills in defaults, its own default value (for a repeated or message field, the
// table an empty message of its type decodes to), as scripts written for pb expect.
int Unpack(lua_State* L) {
    PbState* S = CurrentPbState(L);
    const PbType* t = CheckPbType(L, 1);
    ByteView v = CheckByteView(L, 2);
    lua_settop(L, 2);
    lua_newtable(L);  // 3
    PbDecodeFields(L, S, t, v.data, v.size);
    int n = static_cast<int>(t->fields.size());
    luaL_checkstack(L, 3 * n + 4, "too many fields to unpack");
    DefaultMode mode = S->options.defaultMode;
    if (mode == DefaultMode::kAuto && t->proto3) mode = DefaultMode::kUse;
    bool fill = mode == DefaultMode::kUse || mode == DefaultMode::kMetatable;
    // Slots 4..: the names, then for each field a value that replaces what the table gives
    // (repeated and message fields), then one that stands in for a nil (scalars).
    for (const PbField& f : t->fields)
        lua_pushlstring(L, f.name.data(), f.name.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            const PbField& f = t->fields[i];
            bool container = f.repeated || f.kind == kMessage;
            lua_pushvalue(L, 4 + i);
            lua_rawget(L, 3);
            bool absent = lua_isnil(L, -1);
            lua_pop(L, 1);
            if (!fill || !absent || container != (pass == 0) || !PbPushFieldDefault(L, S, t, f, 0))
                lua_pushnil(L);
        }
    }
    lua_pushvalue(L, 3);
    PbFillDefaults(L, S, t, 0);
    lua_pop(L, 1);
    // Reading may run a metatable's __index, after which t must not be used.
    for (int i = 0; i < n; ++i) {
        int name = 4 + i, replace = 4 + n + i, fallback = 4 + 2 * n + i;
        if (!lua_isnil(L, replace)) {
            lua_pushvalue(L, replace);
        } else {
            lua_pushvalue(L, name);
            lua_gettable(L, 3);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                lua_pushvalue(L, fallback);
            }
        }
        lua_replace(L, name);
    }
    lua_settop(L, 3 + n);
    return n;
}

int Option(lua_State* L) {
    PbOptions& o = CurrentPbState(L)->options;
    const char* n = luaL_checkstring(L, 1);
    struct Setter {
        const char* name;
        void (*apply)(PbOptions&);
    };
    static const Setter setters[] = {
        {"enum_as_name", [](PbOptions& p) { p.enumAsValue = false; }},
        {"enum_as_value", [](PbOptions& p) { p.enumAsValue = true; }},
        {"int64_as_number", [](PbOptions& p) { p.int64Mode = Int64Mode::kNumber; }},
        {"int64_as_string", [](PbOptions& p) { p.int64Mode = Int64Mode::kString; }},
        {"int64_as_hexstring", [](PbOptions& p) { p.int64Mode = Int64Mode::kHexString; }},
        {"encode_order", [](PbOptions& p) { p.encodeOrder = true; }},
        {"no_encode_order", [](PbOptions& p) { p.encodeOrder = false; }},
        {"encode_default_values", [](PbOptions& p) { p.encodeDefaults = true; }},
        {"no_encode_default_values", [](PbOptions& p) { p.encodeDefaults = false; }},
        {"auto_default_values", [](PbOptions& p) { p.defaultMode = DefaultMode::kAuto; }},
        {"no_default_values", [](PbOptions& p) { p.defaultMode = DefaultMode::kNone; }},
        {"use_default_values", [](PbOptions& p) { p.defaultMode = DefaultMode::kUse; }},
        {"use_default_metatable", [](PbOptions& p) { p.defaultMode = DefaultMode::kMetatable; }},
        {"decode_default_array", [](PbOptions& p) { p.decodeDefaultArray = true; }},
        {"no_decode_default_array", [](PbOptions& p) { p.decodeDefaultArray = false; }},
        {"decode_default_message", [](PbOptions& p) { p.decodeDefaultMessage = true; }},
        {"no_decode_default_message", [](PbOptions& p) { p.decodeDefaultMessage = false; }},
        {"enable_hooks", [](PbOptions& p) { p.enableHooks = true; }},
        {"disable_hooks", [](PbOptions& p) { p.enableHooks = false; }},
        {"enable_enchooks", [](PbOptions& p) { p.enableEncodeHooks = true; }},
        {"disable_enchooks", [](PbOptions& p) { p.enableEncodeHooks = false; }},
    };
    for (const Setter& s : setters) {
        if (std::strcmp(s.name, n) == 0) {
            s.apply(o);
            return 0;
        }
    }
    return luaL_argerror(L, 1, "invalid option");
}

int State(lua_State* L) {
    if (lua_gettop(L) == 0) {
        PushCurrentPbState(L);
        return 1;
    }
    PbCheckNotInHook(L);
    PushCurrentPbState(L);  // the previous one is the result
    if (lua_isnil(L, 1)) {
        DropCurrentPbState(L);
    } else {
        SetCurrentPbState(L, 1);
    }
    return 1;
}

}  // namespace

// tohex, fromhex and result take a string, pb.Buffer or pb.Slice; the buffer and slice
// modules share them as methods.
int PbToHex(lua_State* L) {
    ByteView v = CheckByteView(L, 1);
    size_t from, to;
    RangeArgs(L, 2, v.size, &from, &to);
    return PushHex(L, v.data + from, to - from);
}

int PbFromHex(lua_State* L) {
    ByteView v = CheckByteView(L, 1);
    size_t from, to;
    RangeArgs(L, 2, v.size, &from, &to);
    return PushFromHex(L, v.data + from, to - from);
}

int PbResult(lua_State* L) {
    ByteView v = CheckByteView(L, 1);
    size_t from, to;
    RangeArgs(L, 2, v.size, &from, &to);
    lua_pushlstring(L, v.data + from, to - from);
    return 1;
}

int PbLoadAndPush(lua_State* L, const char* data, size_t size) {
    size_t pos;
    bool ok = LoadDescriptors(CurrentPbState(L), data, size, &pos);
    return PushLoadResult(L, ok, pos);
}

namespace {

const luaL_Reg kPbFunctions[] = {
    {"clear", Clear},   {"load", Load},           {"loadfile", LoadFile}, {"encode", Encode},
    {"decode", Decode}, {"pack", Pack},           {"unpack", Unpack},     {"types", PbTypes},
    {"type", PbTypeOf}, {"fields", PbFields},     {"field", PbFieldOf},   {"typefmt", PbTypeFmt},
    {"enum", PbEnum},   {"defaults", PbDefaults}, {"hook", PbHook},       {"encode_hook", PbEncodeHook},
    {"tohex", PbToHex}, {"fromhex", PbFromHex},   {"result", PbResult},   {"option", Option},
    {"state", State},   {nullptr, nullptr},
};

}  // namespace

}  // namespace hall::luamods

extern "C" int luaopen_pb(lua_State* L) {
    using namespace hall::luamods;
    RegisterPbStateMeta(L);
    lua_createtable(L, 0, 21);
    luaL_register(L, nullptr, kPbFunctions);
    return 1;
}
