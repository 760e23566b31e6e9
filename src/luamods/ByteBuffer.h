#pragma once
// A growable byte buffer that lives in a Lua userdata, so that a Lua error raised half-way
// through an encode leaves nothing behind: the collector frees it.

#include <lua.hpp>

#include <cstddef>
#include <cstdint>

namespace hall::luamods {

struct ByteBuffer {
    char* data;
    size_t size;
    size_t capacity;
    bool heap;  // data was malloc'ed (otherwise it points into the userdata itself)
};

// Encodes never grow a buffer past this; bigger results are refused with a Lua error.
constexpr size_t kMaxBufferSize = size_t{1} << 30;

// Pushes a new buffer userdata with the given metatable name ("hall.ByteBuffer" when null).
ByteBuffer* PushByteBuffer(lua_State* L, const char* metatable = nullptr);
// Registers the __gc of a metatable that holds ByteBuffers (the metatable is on the stack top).
void SetByteBufferGc(lua_State* L);

// Makes room for n more bytes; raises a Lua error when the size limit is hit.
char* BufferReserve(lua_State* L, ByteBuffer* b, size_t n);
void BufferFree(ByteBuffer* b);

inline void BufferAppend(lua_State* L, ByteBuffer* b, const void* p, size_t n) {
    char* dst = BufferReserve(L, b, n);
    if (n) __builtin_memcpy(dst, p, n);
    b->size += n;
}
inline void BufferPutByte(lua_State* L, ByteBuffer* b, uint8_t c) {
    *BufferReserve(L, b, 1) = static_cast<char>(c);
    b->size += 1;
}
void BufferPutVarint(lua_State* L, ByteBuffer* b, uint64_t v);
// Inserts the varint of (size - from) at offset from: used to prefix a nested record with its length.
void BufferInsertLength(lua_State* L, ByteBuffer* b, size_t from);

}  // namespace hall::luamods
