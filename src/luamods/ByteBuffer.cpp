/*
 * Manages a byte buffer whose header and first 256 bytes share one Lua userdata, moving to
 * malloc'ed memory once that space runs out. Writers call BufferReserve, store at the pointer it
 * returns and then raise size themselves. Since a reserve may move the data, pointers into the
 * buffer must be taken again after it.
 */
#include "luamods/ByteBuffer.h"

#include <cstdlib>
#include <cstring>

#include "luamods/Wire.h"

namespace hall::luamods {

namespace {

constexpr size_t kInlineBytes = 256;
const char kDefaultMeta[] = "hall.ByteBuffer";

int BufferGc(lua_State* L) {
    auto* b = static_cast<ByteBuffer*>(lua_touserdata(L, 1));
    if (b) BufferFree(b);
    return 0;
}

}  // namespace

void SetByteBufferGc(lua_State* L) {
    lua_pushcfunction(L, BufferGc);
    lua_setfield(L, -2, "__gc");
}

ByteBuffer* PushByteBuffer(lua_State* L, const char* metatable) {
    auto* b = static_cast<ByteBuffer*>(lua_newuserdata(L, sizeof(ByteBuffer) + kInlineBytes));
    b->data = reinterpret_cast<char*>(b + 1);
    // The fields are set before a metatable is attached, so BufferGc never reads unset ones.
    b->size = 0;
    b->capacity = kInlineBytes;
    b->heap = false;
    if (metatable == nullptr) {
        metatable = kDefaultMeta;
        // The table is pushed either way, but the result is 1 only when it was just created, so
        // __gc is installed once.
        if (luaL_newmetatable(L, kDefaultMeta)) SetByteBufferGc(L);
    } else {
        luaL_getmetatable(L, metatable);
    }
    lua_setmetatable(L, -2);
    return b;
}

// Clearing heap makes a second free, such as the collector's after an explicit one, harmless.
void BufferFree(ByteBuffer* b) {
    if (b->heap) std::free(b->data);
    b->data = reinterpret_cast<char*>(b + 1);
    b->heap = false;
    b->size = 0;
    b->capacity = 0;  // the inline area may be gone for a deleted pb.Buffer: always regrow
}

char* BufferReserve(lua_State* L, ByteBuffer* b, size_t n) {
    if (b->capacity - b->size >= n) return b->data + b->size;
    // Compared by subtraction because size + n could overflow size_t.
    if (n > kMaxBufferSize - b->size) {
        luaL_error(L, "buffer too large (more than %d bytes)", static_cast<int>(kMaxBufferSize));
    }
    size_t want = b->size + n;
    // With 250 of 256 bytes used and n = 10, want is 260 and the capacity doubles to 512.
    size_t cap = b->capacity < 64 ? 64 : b->capacity;
    while (cap < want)
        cap = cap * 2;
    if (cap > kMaxBufferSize) cap = kMaxBufferSize;
    char* p = static_cast<char*>(b->heap ? std::realloc(b->data, cap) : std::malloc(cap));
    if (p == nullptr) luaL_error(L, "out of memory");
    // realloc carries heap bytes over by itself; inline bytes must be copied.
    if (!b->heap && b->size) std::memcpy(p, b->data, b->size);
    b->data = p;
    b->capacity = cap;
    b->heap = true;
    return b->data + b->size;
}

void BufferPutVarint(lua_State* L, ByteBuffer* b, uint64_t v) {
    // A 64-bit varint takes at most 10 bytes at 7 bits each, so the worst case is reserved and
    // size grows by the real length.
    char* dst = BufferReserve(L, b, 10);
    b->size += wire::PutVarint(dst, v);
}

// With from = 10 and size = 310, len is 300 and its varint takes 2 bytes: the record shifts to
// offset 12, the prefix fills 10 and 11, and size becomes 312.
void BufferInsertLength(lua_State* L, ByteBuffer* b, size_t from) {
    size_t len = b->size - from;
    size_t n = wire::VarintSize(len);
    BufferReserve(L, b, n);
    std::memmove(b->data + from + n, b->data + from, len);
    wire::PutVarint(b->data + from, len);
    b->size += n;
}

}  // namespace hall::luamods
