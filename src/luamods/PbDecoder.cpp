// pb.decode: reads the wire format into Lua tables. Every failure is a Lua error raised
// from plain C-style code; the input is a Lua string (or buffer/slice) kept on the stack.

#include <cstdlib>
#include <cstring>

#include "luamods/PbState.h"
#include "luamods/Wire.h"

namespace hall::luamods {

namespace {

struct Dec {
    lua_State* L;
    PbState* S;
    // Start of the outermost input, so that an error inside a nested message still reports its
    // position in the whole data.
    const char* base;
    // Number of DecodeInto calls now active, plus the starting level given by PbDecodeEmpty.
    int depth;
};

void DecodeInto(Dec& c, const PbType* t, const char* p, const char* e);

// Offsets count from 1, as string positions do in Lua: the first byte is reported as 1.
int Offset(const Dec& c, const char* p) {
    return static_cast<int>(p - c.base) + 1;
}

uint64_t ReadVarint(Dec& c, const char*& p, const char* e) {
    uint64_t v = 0;
    const char* at = p;
    if (!wire::GetVarint(p, e, v)) luaL_error(c.L, "invalid varint value at offset %d", Offset(c, at));
    return v;
}

// Reads a length prefix; returns the start of the bytes and sets end.
const char* ReadBytes(Dec& c, const char*& p, const char* e, const char*& bytesEnd) {
    uint64_t n = 0;
    const char* at = p;
    if (!wire::GetVarint(p, e, n)) luaL_error(c.L, "invalid bytes length: 0 (at offset %d)", Offset(c, at));
    // The length is compared with the bytes left before p moves, since adding a huge n could
    // overflow the pointer. A prefix of 5 with 3 bytes left stops here. The double lets the
    // message show lengths beyond the range of an int.
    if (n > static_cast<uint64_t>(e - p)) {
        luaL_error(c.L, "unfinished bytes (len %f at offset %d)", static_cast<double>(n), Offset(c, p));
    }
    const char* start = p;
    p += n;
    bytesEnd = p;
    return start;
}

// Expects the value on top of the stack and leaves exactly one value in its place. Hooks are found
// by the address of the type; a nil result keeps the value, and any other result replaces it.
void RunHook(Dec& c, int slot, const PbType* t) {
    if (!c.S->options.enableHooks || t == nullptr) return;
    PushPbEnvTable(c.L, slot);
    lua_pushlightuserdata(c.L, const_cast<PbType*>(t));
    lua_rawget(c.L, -2);
    lua_remove(c.L, -2);
    if (!lua_isfunction(c.L, -1)) {
        lua_pop(c.L, 1);
        return;
    }
    lua_pushvalue(c.L, -2);
    PbCallHook(c.L, c.S);
    if (lua_isnil(c.L, -1)) {
        lua_pop(c.L, 1);
    } else {
        lua_replace(c.L, -2);
    }
}

void PushEnum(Dec& c, const PbType* et, int64_t v) {
    const std::string* name = (!c.S->options.enumAsValue && et) ? et->NameOfValue(v) : nullptr;
    if (name) {
        lua_pushlstring(c.L, name->data(), name->size());
    } else {
        // An unknown value: the number, or with the int64 string options its "#..." text,
        // read as unsigned so that it encodes back to the same varint.
        Int64Mode mode = c.S->options.int64Mode;
        PushInt64(c.L, static_cast<uint64_t>(v), mode != Int64Mode::kNumber, mode);
    }
    RunHook(c, kEnvHooks, et);
}

// Decodes a nested message (after its length) into a new table, or nil for a cleared type.
// A type only referenced so far decodes to an empty table.
void PushMessage(Dec& c, const PbType* t, const char* p, const char* e) {
    if (t == nullptr || t->dead) {
        lua_pushnil(c.L);
        return;
    }
    lua_newtable(c.L);
    DecodeInto(c, t, p, e);
    // Defaults go in before the hook runs, so the hook sees the completed table. DecodeInto has
    // restored depth by now, so this passes the parent's level, as PbFillDefaults expects.
    PbFillDefaults(c.L, c.S, t, c.depth);
    RunHook(c, kEnvHooks, t);
}

// Reads one value of wire type wt (already checked) for field f and pushes it.
void PushValue(Dec& c, const PbField* f, const char*& p, const char* e) {
    lua_State* L = c.L;
    Int64Mode mode = c.S->options.int64Mode;
    uint64_t u = 0;
    uint32_t u32 = 0;
    const char* at = p;
    // Fixed-width and length-prefixed kinds are finished in this switch. The varint kinds break
    // out of it, share one read below and are then interpreted by a second switch.
    switch (f->kind) {
        case kDouble:
        case kFixed64:
        case kSfixed64:
            if (!wire::GetFixed64(p, e, u))
                luaL_error(L, "invalid fixed64 value at offset %d", Offset(c, at));
            if (f->kind == kDouble)
                lua_pushnumber(L, wire::BitsDouble(u));
            else
                PushInt64(L, u, f->kind == kFixed64, mode);
            return;
        case kFloat:
        case kFixed32:
        case kSfixed32:
            if (!wire::GetFixed32(p, e, u32))
                luaL_error(L, "invalid fixed32 value at offset %d", Offset(c, at));
            // A Lua number holds every 32-bit integer exactly, so the int64 string options play no
            // part here.
            if (f->kind == kFloat)
                lua_pushnumber(L, wire::BitsFloat(u32));
            else if (f->kind == kFixed32)
                lua_pushnumber(L, u32);
            else
                lua_pushnumber(L, static_cast<int32_t>(u32));
            return;
        case kString:
        case kBytes:
        case kMessage: {
            const char* end;
            const char* s = ReadBytes(c, p, e, end);
            if (f->kind == kMessage)
                PushMessage(c, f->type, s, end);
            else
                lua_pushlstring(L, s, static_cast<size_t>(end - s));
            return;
        }
        case kBool:
        case kEnum:
        case kInt32:
        case kUint32:
        case kSint32:
        case kInt64:
        case kUint64:
        case kSint64:
            break;
        default:
            luaL_error(L, "unknown type %s (%d)", PbKindName(f->kind), f->kind);
    }
    u = ReadVarint(c, p, e);
    switch (f->kind) {
        case kInt64:
            PushInt64(L, u, false, mode);
            break;
        case kUint64:
            PushInt64(L, u, true, mode);
            break;
        case kInt32:
            // Keeping the low 32 bits restores negative values: the ten-byte varint of -1 has them
            // all set and gives -1 again.
            lua_pushnumber(L, static_cast<int32_t>(u));
            break;
        case kUint32:
            lua_pushnumber(L, static_cast<uint32_t>(u));
            break;
        case kSint32:
            // ZigZag maps 0, 1, 2, 3 back to 0, -1, 1, -2.
            lua_pushnumber(L, wire::UnZigZag32(static_cast<uint32_t>(u)));
            break;
        case kSint64:
            PushInt64(L, static_cast<uint64_t>(wire::UnZigZag64(u)), false, mode);
            break;
        case kBool:
            lua_pushboolean(L, u != 0);
            break;
        case kEnum:
            PushEnum(c, f->type, static_cast<int64_t>(u));
            break;
        default:
            break;
    }
}

void Mismatch(Dec& c, const PbField* f, const char* at, int got) {
    luaL_error(c.L, "type mismatch for %s%sfield '%s' at offset %d, %s expected for type %s, got %s",
               f->packed ? "packed " : "", f->repeated ? "repeated " : "", f->name.c_str(), Offset(c, at),
               wire::WireName(NativeWireType(f->kind)), PbKindName(f->kind), wire::WireName(got));
}

// Pushes t[f.name] as a table, creating it (with the "*array"/"*map" metatable) when absent.
void PushContainer(Dec& c, const PbField* f, int table, bool isMap) {
    lua_State* L = c.L;
    lua_pushlstring(L, f->name.data(), f->name.size());
    lua_rawget(L, table);
    // Later occurrences of the field find the same table, which is how elements and map entries
    // spread over the message accumulate.
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    PbSetContainerMeta(L, c.S, isMap);
    lua_pushlstring(L, f->name.data(), f->name.size());
    lua_pushvalue(L, -2);
    lua_rawset(L, table);
}

// Expects the map table on top of the stack. The two nils reserve a slot for the key at top + 1
// and for the value at top + 2, so the parts may arrive in either order.
void DecodeMapEntry(Dec& c, const PbField* f, const char* p, const char* e) {
    lua_State* L = c.L;
    const PbField* key = f->type->FieldByNumber(1);
    const PbField* value = f->type->FieldByNumber(2);
    int top = lua_gettop(L);  // the map table
    lua_pushnil(L);
    lua_pushnil(L);
    while (p < e) {
        uint64_t tag;
        if (!wire::GetVarint(p, e, tag)) break;
        int wt = static_cast<int>(tag & 7);
        const PbField* part = (tag >> 3) == 1 ? key : (tag >> 3) == 2 ? value : nullptr;
        if (part == nullptr) {
            if (!wire::SkipValue(p, e, wt)) break;
            continue;
        }
        if (wt != NativeWireType(part->kind)) Mismatch(c, part, p, wt);
        PushValue(c, part, p, e);
        // The field number, 1 or 2, selects the slot. If a part occurs twice, the later one
        // overwrites the earlier.
        lua_replace(L, top + static_cast<int>(tag >> 3));
    }
    // The encoder leaves out zero keys and values, so a missing part is rebuilt here: scalars get
    // their zero value and messages are decoded from an empty range. An empty entry for a
    // string-to-int32 map thus becomes "" = 0.
    for (int i = 1; i <= 2; ++i) {
        const PbField* part = i == 1 ? key : value;
        if (!lua_isnil(L, top + i) || part == nullptr) continue;
        if (part->kind == kMessage) {
            PushMessage(c, part->type, p, p);
        } else {
            PbPushZero(L, c.S, part);
        }
        lua_replace(L, top + i);
    }
    // Lua raises an error for a nil table key, so an entry that has no usable key is dropped.
    if (lua_isnil(L, top + 1)) {
        lua_settop(L, top);
        return;
    }
    lua_rawset(L, top);
}

void DecodeField(Dec& c, const PbType* t, const PbField* f, int wt, const char* tagEnd, const char*& p,
                 const char* e) {
    lua_State* L = c.L;
    int table = lua_gettop(L);
    if (f->IsMap()) {
        if (wt != wire::kBytes) Mismatch(c, f, tagEnd, wt);
        const char* end;
        const char* s = ReadBytes(c, p, e, end);
        PushContainer(c, f, table, true);
        DecodeMapEntry(c, f, s, end);
        lua_pop(L, 1);
        return;
    }
    if (f->repeated) {
        int native = NativeWireType(f->kind);
        // The wire type decides, not the field's packed flag, so both encodings are accepted. For
        // a repeated int32, wire type 2 carries a run of values and type 0 a single element.
        // Strings and messages are length-delimited by nature and so are read one at a time.
        bool packed = wt == wire::kBytes && native != wire::kBytes;
        if (!packed && wt != native) Mismatch(c, f, tagEnd, wt);
        PushContainer(c, f, table, false);
        int arr = lua_gettop(L);
        // Starting from the current length makes another occurrence append to the list.
        int n = static_cast<int>(lua_objlen(L, arr));
        if (packed) {
            const char* end;
            const char* s = ReadBytes(c, p, e, end);
            while (s < end) {
                PushValue(c, f, s, end);
                lua_rawseti(L, arr, ++n);
            }
        } else {
            PushValue(c, f, p, e);
            lua_rawseti(L, arr, ++n);
        }
        lua_pop(L, 1);
        return;
    }
    if (wt != NativeWireType(f->kind)) Mismatch(c, f, tagEnd, wt);
    lua_pushlstring(L, f->name.data(), f->name.size());
    if (f->kind == kMessage && f->type && !f->type->dead) {
        // A repeated occurrence of a singular message merges into the table decoded before.
        lua_pushvalue(L, -1);
        lua_rawget(L, table);
        if (lua_istable(L, -1)) {
            const char* end;
            const char* s = ReadBytes(c, p, e, end);
            // The merge fills the existing table directly, so defaults and the hook are not run
            // again for it. The pop removes that table and the spare copy of the name.
            DecodeInto(c, f->type, s, end);
            lua_pop(L, 2);
            return;
        }
        lua_pop(L, 1);
    }
    PushValue(c, f, p, e);
    lua_rawset(L, table);
    // Under the oneof's own name the table records which member was set. With a oneof "body" and a
    // member "text", body becomes "text"; a later member replaces the name.
    if (f->oneof >= 0 && static_cast<size_t>(f->oneof) < t->oneofs.size()) {
        const std::string& o = t->oneofs[f->oneof];
        lua_pushlstring(L, o.data(), o.size());
        lua_pushlstring(L, f->name.data(), f->name.size());
        lua_rawset(L, table);
    }
}

// Expects the target table on top of the stack and adds to it, which is what makes merging
// possible. Levels are counted on entry, so the outermost message is level 1 and level kPbMaxDepth
// is still accepted.
void DecodeInto(Dec& c, const PbType* t, const char* p, const char* e) {
    lua_State* L = c.L;
    if (++c.depth > kPbMaxDepth) luaL_error(L, "message nesting too deep (more than %d levels)", kPbMaxDepth);
    luaL_checkstack(L, 10, "message nesting too deep");
    while (p < e) {
        uint64_t tag;
        if (!wire::GetVarint(p, e, tag)) break;  // no further tag: the end, as far as we can tell
        int wt = static_cast<int>(tag & 7);
        const PbField* f =
            (tag >> 3) <= 0x7FFFFFFF ? t->FieldByNumber(static_cast<int32_t>(tag >> 3)) : nullptr;
        if (f == nullptr) {
            if (!wire::SkipValue(p, e, wt)) break;
            continue;
        }
        // p is passed twice on purpose: by value to mark the end of the tag for error messages,
        // and by reference to be moved past the value.
        DecodeField(c, t, f, wt, p, p, e);
    }
    --c.depth;
}

}  // namespace

// The caller must have the target table on top of the stack; the hook may replace it there.
void PbDecodeMessage(lua_State* L, PbState* S, const PbType* t, const char* data, size_t size) {
    Dec c{L, S, data, 0};
    DecodeInto(c, t, data, data + size);
    PbFillDefaults(L, S, t, 0);
    RunHook(c, kEnvHooks, t);
}

// Decodes into the table on top without defaults or a hook for this message. Nested messages
// decoded into new tables still get both.
void PbDecodeFields(lua_State* L, PbState* S, const PbType* t, const char* data, size_t size) {
    Dec c{L, S, data, 0};
    DecodeInto(c, t, data, data + size);
}

// Builds a message as if from empty input, with its defaults and hook. Passing depth on keeps the
// level count correct when defaults create further messages.
void PbDecodeEmpty(lua_State* L, PbState* S, const PbType* t, int depth) {
    Dec c{L, S, "", depth};
    PushMessage(c, t, c.base, c.base);
}

}  // namespace hall::luamods
