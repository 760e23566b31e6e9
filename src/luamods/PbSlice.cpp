// pb.slice: a reader over wire-format bytes with a stack of nested views.

#include <cstdlib>
#include <cstring>

#include "luamods/PbState.h"
#include "luamods/SerializationModules.h"
#include "luamods/Wire.h"

namespace hall::luamods {

// Pushes a slice over borrowed bytes. The environment table keeps what the raw pointers depend on:
// slot 1 holds the value at keepIdx and slot 2 holds a view stack that outgrew the inline one.
// With keepIdx 0 nothing is anchored, so the bytes must outlive the slice by other means, as the
// literal "" does.
PbSlice* PushPbSlice(lua_State* L, const char* data, size_t size, int keepIdx) {
    // A negative index has to become absolute now, since the pushes below would shift it.
    if (keepIdx < 0) keepIdx = lua_gettop(L) + keepIdx + 1;
    auto* s = static_cast<PbSlice*>(lua_newuserdata(L, sizeof(PbSlice)));
    std::memset(s, 0, sizeof(PbSlice));
    s->base = data;
    s->size = size;
    s->cur = PbSliceView{data, data, data + size};
    // Points into the userdata itself, which Lua does not move.
    s->stack = s->inlineStack;
    s->capacity = kSliceInlineLevels;
    luaL_getmetatable(L, kPbSliceMeta);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        // Leaves the new metatable on the stack, in the place where luaL_getmetatable would have
        // put it.
        luaopen_pb_slice(L);
    }
    lua_setmetatable(L, -2);
    lua_createtable(L, 2, 0);
    if (keepIdx) {
        lua_pushvalue(L, keepIdx);
        lua_rawseti(L, -2, 1);
    }
    lua_setfenv(L, -2);
    return s;
}

namespace {

PbSlice* CheckSlice(lua_State* L, int arg) {
    return static_cast<PbSlice*>(luaL_checkudata(L, arg, kPbSliceMeta));
}

// One-based position within the whole data, whatever view is current.
int Pos(const PbSlice* s, const char* p) {
    return static_cast<int>(p - s->base) + 1;
}

// Saves the current view and makes inner the current one.
void PushView(lua_State* L, PbSlice* s, int self, const PbSliceView& inner) {
    if (s->level == s->capacity) {
        if (s->capacity > (1 << 24)) luaL_error(L, "slice nesting too deep");
        int capacity = s->capacity * 2;
        // The larger stack is a userdata too, so the collector frees it and no __gc is needed. It
        // sits on the Lua stack until slot 2 of the environment refers to it.
        auto* grown = static_cast<PbSliceView*>(lua_newuserdata(L, sizeof(PbSliceView) * capacity));
        std::memcpy(grown, s->stack, sizeof(PbSliceView) * s->level);
        lua_getfenv(L, self);
        lua_insert(L, -2);
        lua_rawseti(L, -2, 2);  // the old storage, if any, becomes garbage
        lua_pop(L, 1);
        s->stack = grown;
        s->capacity = capacity;
    }
    // The saved view includes its read cursor, so leaving resumes where the outer view stopped.
    s->stack[s->level++] = s->cur;
    s->cur = inner;
}

// Sets the slice to view data[i..j] of the value at arg (copied to a string we own when it
// is a buffer, whose storage may move). The whole data is the first saved view.
void InitSlice(lua_State* L, PbSlice* s, int self, int arg) {
    ByteView v = CheckByteView(L, arg);
    if (lua_type(L, arg) != LUA_TSTRING) {
        lua_pushlstring(L, v.data, v.size);
        lua_replace(L, arg);
        v.data = lua_tolstring(L, arg, &v.size);
    }
    size_t from, to;
    // Argument errors are raised up to here, before the slice is touched, so a failed reset leaves
    // the old contents in place.
    RangeArgs(L, arg + 1, v.size, &from, &to);
    lua_getfenv(L, self);
    lua_pushvalue(L, arg);
    lua_rawseti(L, -2, 1);
    lua_pop(L, 1);
    s->base = v.data;
    s->size = v.size;
    s->level = 0;
    s->cur = PbSliceView{v.data, v.data, v.data + v.size};
    // Start stays at the beginning of the data and just the cursor and end follow the range. For
    // "abcdef" with 3, 5 reading begins at "c", ends after "e", and '@' reports 3. SliceEnter
    // differs: a range entered there counts from 1 again.
    PushView(L, s, self, PbSliceView{v.data + from, v.data, v.data + to});
}

void EmptySlice(PbSlice* s) {
    s->base = "";
    s->size = 0;
    s->level = 0;
    s->cur = PbSliceView{s->base, s->base, s->base};
}

int SliceNew(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        PushPbSlice(L, "", 0, 0);
        return 1;
    }
    CheckByteView(L, 1);
    // Fixes data, i and j at 1 to 3, so the slice pushed next is at index 4 as InitSlice is told.
    lua_settop(L, 3);
    PbSlice* s = PushPbSlice(L, "", 0, 0);
    InitSlice(L, s, 4, 1);
    return 1;
}

int SliceCall(lua_State* L) {
    // Drops the called table, so slice(data, i, j) sees the same arguments as slice.new.
    lua_remove(L, 1);
    return SliceNew(L);
}

int SliceReset(lua_State* L) {
    PbSlice* s = CheckSlice(L, 1);
    if (lua_isnoneornil(L, 2)) {
        EmptySlice(s);
    } else {
        InitSlice(L, s, 1, 2);
    }
    lua_settop(L, 1);
    return 1;
}

int SliceDelete(lua_State* L) {
    // Without a second argument SliceReset empties the slice, which stays usable afterwards.
    lua_settop(L, 1);
    SliceReset(L);
    return 0;
}

// Offsets in read errors count from the start of the current view.
[[noreturn]] void ReadError(lua_State* L, const PbSliceView& v, const char* what, const char* at) {
    luaL_error(L, "invalid %s at offset %d", what, static_cast<int>(at - v.start) + 1);
    std::abort();  // not reached: luaL_error raises
}

// Reads one value per format character; returns the number of values pushed, stopping with a
// nil at the end of the view. Data that ends inside a value is an error.
int UnpackFormat(lua_State* L, PbSlice* s, const char* fmt, int arg) {
    int n = 0;
    Int64Mode mode = CurrentPbState(L)->options.int64Mode;
    // A reference, so the reads below advance the slice itself and the next unpack continues from
    // there.
    PbSliceView& v = s->cur;
    for (const char* f = fmt; *f; ++f) {
        // Two slots per round: one for a value and one for the nil that may end the results.
        luaL_checkstack(L, 2, "too many results");
        const char* at = v.p;
        uint64_t u = 0;
        uint32_t u32 = 0;
        char c = *f;
        switch (c) {
            case ' ':
                continue;
            case '@':
                // Position relative to the view's start, counted from 1.
                lua_pushinteger(L, Pos(s, v.p) - Pos(s, v.start) + 1);
                ++n;
                continue;
            case '*':
            case '+': {
                lua_Integer k = luaL_checkinteger(L, arg++);
                // '*' jumps to an absolute position and '+' moves relative to the cursor. Both
                // clamp to the view, where one past the last byte is allowed: in a 5-byte view,
                // '*' with 9 lands on 6, the end.
                lua_Integer base = c == '*' ? 1 : (v.p - v.start) + 1;
                lua_Integer target = c == '*' ? k : base + k;
                if (target < 1) target = 1;
                if (target > (v.end - v.start) + 1) target = (v.end - v.start) + 1;
                v.p = v.start + (target - 1);
                continue;
            }
            default:
                break;
        }
        int kind = 0;
        // The wire-level letters are handled directly; other letters must map to a field kind. The
        // loop stops at the terminator, so strchr cannot match its own closing zero here.
        if (std::strchr("vdqsc", c) == nullptr) {
            kind = PbFormatKind(c);
            if (kind == 0) return luaL_error(L, "invalid formater: '%c'", c);
        }
        if (v.p >= v.end) {
            // The nil counts as a result, and the rest of the format is neither read nor checked.
            lua_pushnil(L);
            return n + 1;
        }
        switch (c) {
            case 'v':
                if (!wire::GetVarint(v.p, v.end, u)) ReadError(L, v, "varint value", at);
                PushInt64(L, u, true, mode);
                break;
            case 'd':
                if (!wire::GetFixed32(v.p, v.end, u32)) ReadError(L, v, "fixed32 value", at);
                lua_pushnumber(L, u32);
                break;
            case 'q':
                if (!wire::GetFixed64(v.p, v.end, u)) ReadError(L, v, "fixed64 value", at);
                PushInt64(L, u, true, mode);
                break;
            case 's':
                // The length is compared with the bytes left before it is used, so a huge value
                // cannot push the cursor past the end. The cursor goes back to the length prefix
                // before the error.
                if (!wire::GetVarint(v.p, v.end, u) || u > static_cast<uint64_t>(v.end - v.p)) {
                    v.p = at;
                    ReadError(L, v, "bytes value", at);
                }
                lua_pushlstring(L, v.p, static_cast<size_t>(u));
                v.p += u;
                break;
            case 'c': {
                // The length comes from the next Lua argument, not from the data, and '*', '+' and
                // 'c' draw on the same argument list in format order.
                lua_Integer k = luaL_checkinteger(L, arg++);
                if (k < 0 || k > v.end - v.p) ReadError(L, v, "sub string", at);
                lua_pushlstring(L, v.p, static_cast<size_t>(k));
                v.p += k;
                break;
            }
            default: {
                if (kind == kString) {
                    if (!wire::GetVarint(v.p, v.end, u))
                        luaL_error(L, "invalid bytes length: 0 (at offset %d)",
                                   static_cast<int>(at - v.start) + 1);
                    if (u > static_cast<uint64_t>(v.end - v.p)) {
                        // Printed as a double because the length can exceed the int that %d takes.
                        luaL_error(L, "unfinished bytes (len %f at offset %d)", static_cast<double>(u),
                                   static_cast<int>(v.p - v.start) + 1);
                    }
                    lua_pushlstring(L, v.p, static_cast<size_t>(u));
                    v.p += u;
                    break;
                }
                int wt = NativeWireType(kind);
                if (wt == wire::k64Bit) {
                    if (!wire::GetFixed64(v.p, v.end, u)) ReadError(L, v, "fixed64 value", at);
                } else if (wt == wire::k32Bit) {
                    if (!wire::GetFixed32(v.p, v.end, u32)) ReadError(L, v, "fixed32 value", at);
                } else if (!wire::GetVarint(v.p, v.end, u)) {
                    ReadError(L, v, "varint value", at);
                }
                switch (kind) {
                    case kDouble:
                        lua_pushnumber(L, wire::BitsDouble(u));
                        break;
                    case kFloat:
                        lua_pushnumber(L, wire::BitsFloat(u32));
                        break;
                    case kInt64:
                    case kSfixed64:
                        PushInt64(L, u, false, mode);
                        break;
                    case kUint64:
                    case kFixed64:
                        PushInt64(L, u, true, mode);
                        break;
                    case kInt32:
                        // Negative int32 values travel as 64-bit varints; keeping the low 32 bits
                        // turns 0xFFFFFFFFFFFFFFFF back into -1.
                        lua_pushnumber(L, static_cast<int32_t>(u));
                        break;
                    case kUint32:
                        lua_pushnumber(L, static_cast<uint32_t>(u));
                        break;
                    case kFixed32:
                        lua_pushnumber(L, u32);
                        break;
                    case kSfixed32:
                        lua_pushnumber(L, static_cast<int32_t>(u32));
                        break;
                    case kBool:
                        lua_pushboolean(L, u != 0);
                        break;
                    case kSint32:
                        lua_pushnumber(L, wire::UnZigZag32(static_cast<uint32_t>(u)));
                        break;
                    case kSint64:
                        PushInt64(L, static_cast<uint64_t>(wire::UnZigZag64(u)), false, mode);
                        break;
                    default:
                        lua_pushnil(L);
                        break;
                }
                break;
            }
        }
        ++n;
    }
    return n;
}

int SliceUnpack(lua_State* L) {
    // A slice is read in place and its cursor moves. A string or buffer goes through the temporary
    // slice below, so its position is lost after the call.
    auto* s = static_cast<PbSlice*>(luaL_testudata(L, 1, kPbSliceMeta));
    if (s) return UnpackFormat(L, s, luaL_checkstring(L, 2), 3);
    // slice.unpack(data, fmt, ...): a temporary slice over the data
    ByteView v = CheckByteView(L, 1);
    const char* fmt = luaL_checkstring(L, 2);
    s = PushPbSlice(L, v.data, v.size, 1);
    // The slice takes over index 1 and its environment keeps the data alive, so format arguments
    // start at 3 in both forms.
    lua_replace(L, 1);
    return UnpackFormat(L, s, fmt, 3);
}

int SliceEnter(lua_State* L) {
    PbSlice* s = CheckSlice(L, 1);
    PbSliceView inner;
    if (lua_isnoneornil(L, 2)) {
        const char* at = s->cur.p;
        uint64_t n;
        // Reads through a copy, so a bad length raises an error with the cursor still on the
        // prefix.
        const char* p = s->cur.p;
        if (!wire::GetVarint(p, s->cur.end, n) || n > static_cast<uint64_t>(s->cur.end - p)) {
            return luaL_error(L, "bytes wireformat expected at offset %d", Pos(s, at));
        }
        inner = PbSliceView{p, p, p + n};
        // Moves the outer cursor past the block before PushView saves it. With bytes 03 61 62 63
        // 08 the inner view is "abc", and after leaving the next read starts at 08.
        s->cur.p = p + n;
    } else {
        size_t from, to;
        // A range counts from the view's start, not from its cursor, and leaves the outer cursor
        // alone.
        RangeArgs(L, 2, static_cast<size_t>(s->cur.end - s->cur.start), &from, &to);
        inner = PbSliceView{s->cur.start + from, s->cur.start + from, s->cur.start + to};
    }
    PushView(L, s, 1, inner);
    lua_settop(L, 1);
    return 1;
}

// Levels count the saved views: a fresh slice is at level 1 (the whole data saved), and
// leaving them all goes back to that whole data.
int SliceLeave(lua_State* L) {
    PbSlice* s = CheckSlice(L, 1);
    lua_Integer n = luaL_optinteger(L, 2, 1);
    // Negative counts are relative to the level: at level 3, -1 means 3 and leaves everything,
    // while -3 means 1. Anything lower becomes 0, which leaves nothing.
    if (n < 0) n = n + s->level + 1 < 0 ? 0 : n + s->level + 1;
    if (n > s->level) return luaL_error(L, "level (%d) exceed max level %d", static_cast<int>(n), s->level);
    if (n == s->level && s->level > 0) {
        s->cur = s->stack[0];
        // The whole data stays saved as level 1, so a slice that has left everything can still be
        // left again without an error.
        s->level = 1;
    } else if (n > 0) {
        s->level -= static_cast<int>(n);
        s->cur = s->stack[s->level];
    }
    lua_settop(L, 1);
    lua_pushinteger(L, s->level);
    return 2;
}

int SliceLevel(lua_State* L) {
    PbSlice* s = CheckSlice(L, 1);
    if (lua_isnoneornil(L, 2)) {
        lua_pushinteger(L, s->level);
        return 1;
    }
    lua_Integer n = luaL_checkinteger(L, 2);
    if (n < 0) n = n + s->level + 1 < 0 ? 0 : n + s->level + 1;
    if (n > s->level) return 0;
    // Saved views are numbered from 0 and the current view comes after them, so -1 selects the
    // current one.
    const PbSliceView& v = n == s->level ? s->cur : s->stack[n];
    lua_pushinteger(L, Pos(s, v.p));
    lua_pushinteger(L, Pos(s, v.start));
    // The end is inclusive: entering 3, 5 on a fresh slice over "abcdef" reports 3, 3, 5 as
    // cursor, start and end.
    lua_pushinteger(L, Pos(s, v.end) - 1);
    return 3;
}

int SliceLen(lua_State* L) {
    PbSlice* s = CheckSlice(L, 1);
    // Counts the unread bytes, not the whole view, so the length shrinks as values are read.
    lua_pushinteger(L, s->cur.end - s->cur.p);
    lua_pushinteger(L, Pos(s, s->cur.p) - Pos(s, s->cur.start) + 1);
    return 2;
}

int SliceToString(lua_State* L) {
    lua_pushfstring(L, "pb.Slice: %p", CheckSlice(L, 1));
    return 1;
}

const luaL_Reg kSliceMethods[] = {
    {"new", SliceNew},
    {"slice", SliceNew},
    {"reset", SliceReset},
    {"delete", SliceDelete},
    {"unpack", SliceUnpack},
    {"enter", SliceEnter},
    {"leave", SliceLeave},
    {"level", SliceLevel},
    {"result", PbResult},
    {"tohex", PbToHex},
    {"fromhex", PbFromHex},
    {"__len", SliceLen},
    {"__tostring", SliceToString},
    {nullptr, nullptr},
};

}  // namespace

}  // namespace hall::luamods

extern "C" int luaopen_pb_slice(lua_State* L) {
    using namespace hall::luamods;
    if (luaL_newmetatable(L, kPbSliceMeta)) {
        luaL_register(L, nullptr, kSliceMethods);
        // The metatable doubles as the method table and as the module value. Its own metatable
        // carries __call, which makes the module callable as a constructor.
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, SliceCall);
        lua_setfield(L, -2, "__call");
        lua_setmetatable(L, -2);
    }
    return 1;
}
