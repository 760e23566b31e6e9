// pb.encode: walks a Lua table against a message type and writes the wire format.
// Lua errors may be raised anywhere below, so nothing here owns memory: the output is a
// collectable ByteBuffer and every other value is plain.

#include <cstdlib>
#include <cstring>

#include "luamods/ByteBuffer.h"
#include "luamods/PbState.h"
#include "luamods/Wire.h"

namespace hall::luamods {

namespace {

struct Enc {
    lua_State* L;
    PbState* S;
    ByteBuffer* b;
    int depth;
};

void EncodeMessage(Enc& c, const PbType* t, int idx);

// A negative index shifts in meaning with every push, so it is made absolute: with five values on
// the stack, -1 becomes 5. Pseudo-indices such as the registry are left alone.
int AbsIndex(lua_State* L, int idx) {
    return (idx > 0 || idx <= LUA_REGISTRYINDEX) ? idx : lua_gettop(L) + idx + 1;
}

// The tag holds the field number above the three wire type bits. Field 1 with wire type 2 gives 1
// * 8 + 2 = 10, a single byte; from field 16 on the tag needs at least two.
void PutTag(Enc& c, int32_t number, int wt) {
    BufferPutVarint(c.L, c.b,
                    (static_cast<uint64_t>(static_cast<uint32_t>(number)) << 3) | static_cast<unsigned>(wt));
}

// Runs the encode hook of type t on the value at idx, if there is one; returns the index of the
// value to encode (the given one or the hook's result pushed on the stack).
int ApplyEncodeHook(Enc& c, const PbType* t, int idx) {
    if (!c.S->options.enableEncodeHooks || t == nullptr) return idx;
    PushPbEnvTable(c.L, kEnvEncodeHooks);
    lua_pushlightuserdata(c.L, const_cast<PbType*>(t));
    lua_rawget(c.L, -2);
    lua_remove(c.L, -2);
    if (!lua_isfunction(c.L, -1)) {
        lua_pop(c.L, 1);
        return idx;
    }
    // The hook function is already pushed here, so idx must be absolute to still mean the original
    // value.
    lua_pushvalue(c.L, idx);
    PbCallHook(c.L, c.S);
    if (lua_isnil(c.L, -1)) {
        lua_pop(c.L, 1);
        return idx;
    }
    // The result stays on the stack for as long as it is being encoded. Callers note the top
    // beforehand and restore it with lua_settop.
    return lua_gettop(c.L);
}

// Field errors name the table argument, as the rest of pb's argument errors do.
[[noreturn]] void FieldError(lua_State* L, const char* fmt, const char* a, const char* b) {
    luaL_argerror(L, 2, lua_pushfstring(L, fmt, a, b));
    std::abort();  // not reached: luaL_argerror raises
}

void EncodeString(Enc& c, const PbField* f, int idx) {
    ByteView v;
    // Numbers are refused rather than converted, so 12 in a string field is an error and not "12".
    if (lua_type(c.L, idx) == LUA_TNUMBER || !TestByteView(c.L, idx, &v))
        FieldError(c.L, "string expected for field '%s', got %s", f->name.c_str(), luaL_typename(c.L, idx));
    BufferPutVarint(c.L, c.b, v.size);
    BufferAppend(c.L, c.b, v.data, v.size);
}

// A string is looked up as a value name first and read as integer text after that, so a name takes
// precedence.
int64_t EnumValue(Enc& c, const PbField* f, int idx) {
    int lt = lua_type(c.L, idx);
    if (lt == LUA_TNUMBER) return CheckInt64(c.L, idx, f->name.c_str());
    if (lt == LUA_TSTRING) {
        size_t len;
        const char* s = lua_tolstring(c.L, idx, &len);
        const auto* v = f->type ? f->type->ValueByName(std::string_view(s, len)) : nullptr;
        if (v != nullptr) return v->second;
        int64_t n;
        if (ToInt64(c.L, idx, &n)) return n;
        FieldError(c.L, "can not encode unknown enum '%s' at field '%s'", s, f->name.c_str());
    }
    FieldError(c.L, "number/string expected at enum field '%s', got %s", f->name.c_str(),
               luaL_typename(c.L, idx));
}

// Writes one value of field f without its tag.
void EncodeScalar(Enc& c, const PbField* f, int idx) {
    lua_State* L = c.L;
    const char* name = f->name.c_str();
    switch (f->kind) {
        case kDouble:
            wire::PutFixed64(BufferReserve(L, c.b, 8), wire::DoubleBits(CheckNumber(L, idx, name)));
            c.b->size += 8;
            break;
        case kFloat:
            wire::PutFixed32(BufferReserve(L, c.b, 4),
                             wire::FloatBits(static_cast<float>(CheckNumber(L, idx, name))));
            c.b->size += 4;
            break;
        case kInt64:
        case kUint64:
            BufferPutVarint(L, c.b, static_cast<uint64_t>(CheckInt64(L, idx, name)));
            break;
        case kInt32:
            // Negative values are sign-extended to 64 bits and take ten bytes, which the decoder
            // cuts back to 32.
            BufferPutVarint(
                L, c.b,
                static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(CheckInt64(L, idx, name)))));
            break;
        case kUint32:
            BufferPutVarint(L, c.b, static_cast<uint32_t>(CheckInt64(L, idx, name)));
            break;
        case kSint32:
            BufferPutVarint(L, c.b, wire::ZigZag32(static_cast<int32_t>(CheckInt64(L, idx, name))));
            break;
        case kSint64:
            BufferPutVarint(L, c.b, wire::ZigZag64(CheckInt64(L, idx, name)));
            break;
        case kFixed32:
        case kSfixed32:
            wire::PutFixed32(BufferReserve(L, c.b, 4), static_cast<uint32_t>(CheckInt64(L, idx, name)));
            c.b->size += 4;
            break;
        case kFixed64:
        case kSfixed64:
            wire::PutFixed64(BufferReserve(L, c.b, 8), static_cast<uint64_t>(CheckInt64(L, idx, name)));
            c.b->size += 8;
            break;
        case kBool:
            BufferPutByte(L, c.b, lua_toboolean(L, idx) ? 1 : 0);
            break;
        case kString:
        case kBytes:
            EncodeString(c, f, idx);
            break;
        case kEnum: {
            int top = lua_gettop(L);
            // The hook may return a name or a number, since its result goes through the same
            // EnumValue conversion as a plain value.
            int v = ApplyEncodeHook(c, f->type, idx);
            BufferPutVarint(L, c.b, static_cast<uint64_t>(EnumValue(c, f, v)));
            lua_settop(L, top);
            break;
        }
        default:
            luaL_error(L, "unsupported type for field '%s'", name);
    }
}

// Decides whether a value may be left out as equal to its default. It does not validate: a value
// of the wrong type mostly counts as not zero, so that the encoding step gets to report it.
bool IsZero(Enc& c, const PbField* f, int idx) {
    lua_State* L = c.L;
    switch (lua_type(L, idx)) {
        case LUA_TNIL:
            return true;
        case LUA_TBOOLEAN:
            return !lua_toboolean(L, idx);
        case LUA_TNUMBER:
            // The number 0 in a string field is not zero here; it goes on to EncodeString, which
            // rejects it.
            return f->kind != kString && f->kind != kBytes && lua_tonumber(L, idx) == 0;
        case LUA_TSTRING: {
            size_t len;
            const char* s = lua_tolstring(L, idx, &len);
            if (f->kind == kString || f->kind == kBytes) return len == 0;
            if (f->kind == kEnum && f->type) {
                const auto* v = f->type->ValueByName(std::string_view(s, len));
                if (v) return v->second == 0;
            }
            int64_t n;
            // Integer text that reads as 0 counts as zero for numeric kinds. Bool is excluded
            // because a string is true in Lua.
            return f->kind != kEnum && f->kind != kBool && ToInt64(L, idx, &n) && n == 0;
        }
        default:
            return false;
    }
}

void CheckTable(Enc& c, const PbField* f, int idx) {
    if (!lua_istable(c.L, idx)) {
        FieldError(c.L, "table expected at field '%s', got %s", f->name.c_str(), luaL_typename(c.L, idx));
    }
}

void EncodeSubMessage(Enc& c, const PbField* f, int idx) {
    int top = lua_gettop(c.L);
    // The hook runs before the table check, so it may turn another kind of value into the table to
    // encode.
    idx = ApplyEncodeHook(c, f->type, idx);
    CheckTable(c, f, idx);
    size_t at = c.b->size;
    if (f->type) EncodeMessage(c, f->type, idx);
    // The body is written first and its length inserted in front, so no size has to be computed in
    // advance. A field without a type gets a length of zero. The caller has already written the
    // tag.
    BufferInsertLength(c.L, c.b, at);
    lua_settop(c.L, top);
}

// One element of a map entry (key = 1, value = 2), left out when it is zero.
void EncodeEntryPart(Enc& c, const PbField* f, int idx) {
    if (f->kind == kMessage) {
        // Messages are written even when empty, unlike scalars, which the decoder restores from
        // their zero value.
        PutTag(c, f->number, wire::kBytes);
        EncodeSubMessage(c, f, idx);
        return;
    }
    if (IsZero(c, f, idx)) return;
    PutTag(c, f->number, NativeWireType(f->kind));
    EncodeScalar(c, f, idx);
}

// Writes each pair as a separate length-prefixed entry under the field's tag. idx must be
// absolute, because lua_next works on top of the stack.
void EncodeMap(Enc& c, const PbField* f, int idx) {
    lua_State* L = c.L;
    CheckTable(c, f, idx);
    const PbField* key = f->type->FieldByNumber(1);
    const PbField* value = f->type->FieldByNumber(2);
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        PutTag(c, f->number, wire::kBytes);
        size_t at = c.b->size;
        int top = lua_gettop(L);
        // The key is read in place, and lua_next needs it unchanged for the next step. Converting
        // a number key with lua_tolstring here would break the traversal.
        if (key) EncodeEntryPart(c, key, top - 1);
        if (value) EncodeEntryPart(c, value, top);
        BufferInsertLength(L, c.b, at);
        lua_pop(L, 1);
    }
}

void EncodeRepeated(Enc& c, const PbType* owner, const PbField* f, int idx) {
    lua_State* L = c.L;
    CheckTable(c, f, idx);
    if (f->packed) {
        // Remembers the position before the tag, so that an empty list can take the tag back.
        size_t tagAt = c.b->size;
        PutTag(c, f->number, wire::kBytes);
        size_t at = c.b->size;
        int i = 1;
        for (;; ++i) {
            lua_rawgeti(L, idx, i);
            // The list ends at the first nil: {1, 2, nil, 4} writes two elements. Zero elements
            // are written, since dropping one would shift those after it.
            if (lua_isnil(L, -1)) break;
            EncodeScalar(c, f, lua_gettop(L));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        // i is still 1 when there were no elements. Proto3 then writes nothing, while a proto2
        // field keeps its tag with a length of zero.
        if (i == 1 && owner->proto3) {
            c.b->size = tagAt;
        } else {
            BufferInsertLength(L, c.b, at);
        }
        return;
    }
    for (int i = 1;; ++i) {
        lua_rawgeti(L, idx, i);
        if (lua_isnil(L, -1)) break;
        int v = lua_gettop(L);
        if (f->kind == kMessage) {
            PutTag(c, f->number, wire::kBytes);
            EncodeSubMessage(c, f, v);
        } else {
            PutTag(c, f->number, NativeWireType(f->kind));
            EncodeScalar(c, f, v);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void EncodeField(Enc& c, const PbType* owner, const PbField* f, int idx) {
    // Maps are tested first, as in DecodeField, so that a map does not take the array path.
    if (f->IsMap()) {
        EncodeMap(c, f, idx);
    } else if (f->repeated) {
        EncodeRepeated(c, owner, f, idx);
    } else if (f->kind == kMessage) {
        PutTag(c, f->number, wire::kBytes);
        EncodeSubMessage(c, f, idx);
    } else if (f->kind == kGroup) {
        luaL_error(c.L, "unsupported type for field '%s'", f->name.c_str());
    } else {
        // Proto3 scalars equal to zero are omitted unless encodeDefaults is set. A oneof member is
        // written even when zero, because its presence tells which member was chosen.
        if (owner->proto3 && f->oneof < 0 && !c.S->options.encodeDefaults && IsZero(c, f, idx)) return;
        PutTag(c, f->number, NativeWireType(f->kind));
        EncodeScalar(c, f, idx);
    }
}

void EncodeMessage(Enc& c, const PbType* t, int idx) {
    lua_State* L = c.L;
    if (++c.depth > kPbMaxDepth) luaL_error(L, "message nesting too deep (more than %d levels)", kPbMaxDepth);
    luaL_checkstack(L, 8, "message nesting too deep");
    idx = AbsIndex(L, idx);
    // Walking t->fields gives the same field order for each table. The other branch follows the
    // unspecified order of lua_next, but visits just the keys that are present.
    if (c.S->options.encodeOrder) {
        for (const PbField& f : t->fields) {
            lua_pushlstring(L, f.name.data(), f.name.size());
            lua_rawget(L, idx);  // raw: no Lua code may run while we walk t->fields
            if (!lua_isnil(L, -1)) EncodeField(c, t, &f, lua_gettop(L));
            lua_pop(L, 1);
        }
    } else {
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            // The type is checked before lua_tolstring, which would convert a number key in place
            // and upset lua_next. Keys that name no field are skipped silently.
            if (lua_type(L, -2) == LUA_TSTRING) {
                size_t len;
                const char* key = lua_tolstring(L, -2, &len);
                const PbField* f = t->FieldByName(std::string_view(key, len));
                if (f != nullptr) EncodeField(c, t, f, lua_gettop(L));
            }
            lua_pop(L, 1);
        }
    }
    --c.depth;
}

}  // namespace

void PbEncodeMessage(lua_State* L, PbState* S, const PbType* t, int tableIdx, ByteBuffer* out, bool topHook) {
    Enc c{L, S, out, 0};
    int top = lua_gettop(L);
    tableIdx = AbsIndex(L, tableIdx);
    // The top-level hook runs before the table check, which therefore applies to its result. The
    // final lua_settop drops that result.
    if (topHook) tableIdx = ApplyEncodeHook(c, t, tableIdx);
    if (!lua_istable(L, tableIdx))
        luaL_argerror(L, 2, lua_pushfstring(L, "table expected, got %s", luaL_typename(L, tableIdx)));
    EncodeMessage(c, t, tableIdx);
    lua_settop(L, top);
}

// pb.pack: values in ascending field-number order, nil skipping a field.
void PbPackValues(lua_State* L, PbState* S, const PbType* t, int first, ByteBuffer* out) {
    Enc c{L, S, out, 0};
    int top = lua_gettop(L);
    int i = first;
    for (const PbField& f : t->fields) {
        if (i > top) break;
        // A nil still uses up its position: for fields 1, 2 and 3, the values 7, nil, 9 write
        // fields 1 and 3. Values beyond the last field are not looked at.
        if (!lua_isnil(L, i)) EncodeField(c, t, &f, i);
        ++i;
    }
}

}  // namespace hall::luamods
