// pb.buffer: a byte buffer that scripts fill with pack formats.

#include <cstdlib>
#include <cstring>

#include "luamods/ByteBuffer.h"
#include "luamods/PbState.h"
#include "luamods/SerializationModules.h"
#include "luamods/Wire.h"

namespace hall::luamods {

// Case matters here: 'i' gives int32 and 'I' gives int64. The result 0 means no such type, which
// PackFormat turns into an error; it handles its own characters, such as 'v' and 's', before
// asking here.
int PbFormatKind(char c) {
    switch (c) {
        case 'F':
            return kDouble;
        case 'f':
            return kFloat;
        case 'I':
            return kInt64;
        case 'U':
            return kUint64;
        case 'i':
            return kInt32;
        case 'X':
            return kFixed64;
        case 'x':
            return kFixed32;
        case 'b':
            return kBool;
        case 't':
            return kString;
        case 'u':
            return kUint32;
        case 'y':
            return kSfixed32;
        case 'Y':
            return kSfixed64;
        case 'j':
            return kSint32;
        case 'J':
            return kSint64;
        default:
            return 0;
    }
}

namespace {

constexpr int kMaxPackDepth = 100;

// A value of the wrong type for a typed format character.
[[noreturn]] void TypeMismatch(lua_State* L, int arg, int kind, int shift) {
    // The stack index is turned back into the caller's numbering. With a buffer inserted at index
    // 1, shift is 1 and a bad value at index 3 is reported as argument 2.
    luaL_argerror(L, arg - shift,
                  lua_pushfstring(L, "%s expected for type '%s', got %s",
                                  kind == kString ? "string" : "number/'#number'", FieldKindName(kind),
                                  luaL_typename(L, arg)));
    std::abort();  // not reached: luaL_argerror raises
}

// A number that does not convert gets its own message, while a string is accepted if ToInt64 can
// read it. Anything else is a type mismatch.
int64_t TypedInt(lua_State* L, int arg, int kind, int shift) {
    int64_t v = 0;
    if (lua_type(L, arg) == LUA_TNUMBER) {
        if (!ToInt64(L, arg, &v)) luaL_error(L, "number has no integer representation");
        return v;
    }
    if (lua_type(L, arg) != LUA_TSTRING || !ToInt64(L, arg, &v)) TypeMismatch(L, arg, kind, shift);
    return v;
}

double TypedNumber(lua_State* L, int arg, int kind, int shift) {
    // lua_isnumber also accepts numeric strings; the integer path below is left for text that Lua
    // itself does not read as a number.
    if (lua_isnumber(L, arg)) return lua_tonumber(L, arg);
    return static_cast<double>(TypedInt(L, arg, kind, shift));
}

int64_t ArgInt(lua_State* L, int arg, int shift) {
    return PbCheckInteger(L, arg, arg - shift);
}

void PutBytes(lua_State* L, ByteBuffer* b, int arg, bool prefixed) {
    ByteView v = CheckByteView(L, arg);
    if (prefixed) BufferPutVarint(L, b, v.size);
    BufferAppend(L, b, v.data, v.size);
}

// Writes one value without a field tag. The fixed-width cases reserve room first and advance size
// after the write, so a conversion that raises leaves size where it was.
void PackTyped(lua_State* L, ByteBuffer* b, int kind, int arg, int shift) {
    switch (kind) {
        case kDouble:
            wire::PutFixed64(BufferReserve(L, b, 8), wire::DoubleBits(TypedNumber(L, arg, kind, shift)));
            b->size += 8;
            break;
        case kFloat:
            wire::PutFixed32(BufferReserve(L, b, 4),
                             wire::FloatBits(static_cast<float>(TypedNumber(L, arg, kind, shift))));
            b->size += 4;
            break;
        case kInt64:
        case kUint64:
            BufferPutVarint(L, b, static_cast<uint64_t>(TypedInt(L, arg, kind, shift)));
            break;
        case kInt32:
            // The value is cut to 32 bits and then sign-extended to 64. So 4294967295 becomes -1
            // and takes ten varint bytes, whereas the uint32 case below writes it in five.
            BufferPutVarint(L, b,
                            static_cast<uint64_t>(
                                static_cast<int64_t>(static_cast<int32_t>(TypedInt(L, arg, kind, shift)))));
            break;
        case kUint32:
            BufferPutVarint(L, b, static_cast<uint32_t>(TypedInt(L, arg, kind, shift)));
            break;
        case kSint32:
            BufferPutVarint(L, b, wire::ZigZag32(static_cast<int32_t>(TypedInt(L, arg, kind, shift))));
            break;
        case kSint64:
            BufferPutVarint(L, b, wire::ZigZag64(TypedInt(L, arg, kind, shift)));
            break;
        case kFixed32:
        case kSfixed32:
            wire::PutFixed32(BufferReserve(L, b, 4), static_cast<uint32_t>(TypedInt(L, arg, kind, shift)));
            b->size += 4;
            break;
        case kFixed64:
        case kSfixed64:
            wire::PutFixed64(BufferReserve(L, b, 8), static_cast<uint64_t>(TypedInt(L, arg, kind, shift)));
            b->size += 8;
            break;
        case kBool:
            // This follows Lua truthiness, so the number 0 is packed as 1, and a missing argument
            // as 0.
            BufferPutByte(L, b, lua_toboolean(L, arg) ? 1 : 0);
            break;
        default: {
            ByteView v;
            // Numbers are refused before the byte view is tried, so that a number is reported as a
            // mismatch and not packed as its text.
            if (lua_type(L, arg) == LUA_TNUMBER || !TestByteView(L, arg, &v))
                TypeMismatch(L, arg, kind, shift);
            BufferPutVarint(L, b, v.size);
            BufferAppend(L, b, v.data, v.size);
            break;
        }
    }
}

// Packs args from arg on by fmt into b. Errors name an argument as the caller sees it: shift
// is the number of values inserted before the caller's arguments.
void PackFormat(lua_State* L, ByteBuffer* b, const char* fmt, int arg, int shift) {
    // Holds the buffer offset at which each open group starts. Offsets, unlike pointers, still
    // hold if the buffer's storage moves as it grows.
    size_t stack[kMaxPackDepth];
    int level = 0;
    for (const char* p = fmt; *p; ++p) {
        char c = *p;
        switch (c) {
            case 'v':
                BufferPutVarint(L, b, static_cast<uint64_t>(ArgInt(L, arg++, shift)));
                break;
            case 'd':
                wire::PutFixed32(BufferReserve(L, b, 4), static_cast<uint32_t>(ArgInt(L, arg++, shift)));
                b->size += 4;
                break;
            case 'q':
                wire::PutFixed64(BufferReserve(L, b, 8), static_cast<uint64_t>(ArgInt(L, arg++, shift)));
                b->size += 8;
                break;
            case 's':
                PutBytes(L, b, arg++, true);
                break;
            case 'c':
                PutBytes(L, b, arg++, false);
                break;
            case '(':
                if (level >= kMaxPackDepth) luaL_error(L, "format nesting too deep");
                stack[level++] = b->size;
                break;
            case ')':
                if (level == 0) luaL_error(L, "unexpected ')' in format");
                // Puts the length of the group in front of its bytes. For "(vv)" with 1 and 300
                // the group holds 01 AC 02, and the result is 03 01 AC 02. Inner groups close
                // first, so an outer length counts their prefixes too, and the outer offsets lie
                // before the inserted bytes and stay right.
                BufferInsertLength(L, b, stack[--level]);
                break;
            case '#': {
                int64_t off = ArgInt(L, arg++, shift);
                // An offset equal to the current size is allowed and gives a length of zero. The
                // sign is tested first because the second comparison is unsigned.
                if (off < 0 || static_cast<uint64_t>(off) > b->size) luaL_error(L, "encode bytes failed");
                BufferInsertLength(L, b, static_cast<size_t>(off));
                break;
            }
            case ' ':
                break;
            default: {
                int kind = PbFormatKind(c);
                if (kind == 0) luaL_error(L, "invalid formater: '%c'", c);
                PackTyped(L, b, kind, arg++, shift);
                break;
            }
        }
    }
    // Groups must balance within one format string; none can stay open for a later pack call.
    // Bytes written before the error remain in b.
    if (level != 0) luaL_error(L, "unmatch '(' in format");
}

ByteBuffer* CheckBuffer(lua_State* L, int arg) {
    return static_cast<ByteBuffer*>(luaL_checkudata(L, arg, kPbBufferMeta));
}

void AppendArgs(lua_State* L, ByteBuffer* b, int from) {
    for (int i = from, top = lua_gettop(L); i <= top; ++i)
        PutBytes(L, b, i, false);
}

int BufNew(lua_State* L) {
    ByteBuffer* b = PushByteBuffer(L, kPbBufferMeta);
    // With the buffer at index 1 the caller's values start at index 2. Keeping it on the stack
    // also protects it from collection while they are appended.
    lua_insert(L, 1);
    AppendArgs(L, b, 2);
    lua_settop(L, 1);
    return 1;
}

int BufCall(lua_State* L) {
    lua_remove(L, 1);  // the module table
    return BufNew(L);
}

int BufDelete(lua_State* L) {
    BufferFree(CheckBuffer(L, 1));
    return 0;
}

int BufReset(lua_State* L) {
    ByteBuffer* b = CheckBuffer(L, 1);
    // Resetting the size lets the new arguments overwrite the old content without freeing the
    // storage here.
    b->size = 0;
    AppendArgs(L, b, 2);
    lua_settop(L, 1);
    return 1;
}

int BufPack(lua_State* L) {
    // The first argument selects the form. With a buffer, pack appends to it and returns it, so
    // calls can be chained; otherwise it packs into a temporary buffer and returns a Lua string.
    auto* b = static_cast<ByteBuffer*>(luaL_testudata(L, 1, kPbBufferMeta));
    if (b) {
        PackFormat(L, b, luaL_checkstring(L, 2), 3, 0);
        lua_settop(L, 1);
        return 1;
    }
    const char* fmt = luaL_checkstring(L, 1);
    b = PushByteBuffer(L, kPbBufferMeta);
    lua_insert(L, 1);
    // The format has moved to index 2 but is still on the stack, so fmt stays valid. Values start
    // at 3 as in the method form, but shift is 1 because the caller did not pass the buffer.
    PackFormat(L, b, fmt, 3, 1);
    lua_pushlstring(L, b->data, b->size);
    return 1;
}

int BufLen(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(CheckBuffer(L, 1)->size));
    return 1;
}

int BufToString(lua_State* L) {
    lua_pushfstring(L, "pb.Buffer: %p", CheckBuffer(L, 1));
    return 1;
}

// One table serves as both the module's functions and the userdata's methods, so "new" can be
// reached from an instance too.
const luaL_Reg kBufferMethods[] = {
    {"new", BufNew},   {"buffer", BufNew},          {"delete", BufDelete}, {"reset", BufReset},
    {"pack", BufPack}, {"result", PbResult},        {"tohex", PbToHex},    {"fromhex", PbFromHex},
    {"__len", BufLen}, {"__tostring", BufToString}, {nullptr, nullptr},
};

}  // namespace

}  // namespace hall::luamods

extern "C" int luaopen_pb_buffer(lua_State* L) {
    using namespace hall::luamods;
    // A repeated open finds the metatable already registered, skips the setup and returns the same
    // table.
    if (luaL_newmetatable(L, kPbBufferMeta)) {
        luaL_register(L, nullptr, kBufferMethods);
        SetByteBufferGc(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
        // The metatable gets a metatable of its own, so that calling the module itself creates a
        // buffer through BufCall.
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, BufCall);
        lua_setfield(L, -2, "__call");
        lua_setmetatable(L, -2);
    }
    return 1;
}
