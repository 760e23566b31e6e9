// Lua errors may be raised anywhere here: only plain values live on the C++ side, and the
// output is a collectable ByteBuffer.

#include "luamods/SprotoCodec.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hall::luamods {

namespace {

struct Enc {
    lua_State* L;
    ByteBuffer* b;
    int depth;
};

void EncodeStruct(Enc& c, const SprotoType* t, int idx);

void PutU32At(ByteBuffer* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b->data[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutU16At(ByteBuffer* b, size_t at, unsigned v) {
    b->data[at] = static_cast<char>(v & 0xFF);
    b->data[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Append(Enc& c, const void* p, size_t n) {
    if (c.b->size + n > kSprotoMaxSize)
        luaL_error(c.L, "object is too large (>%d)", static_cast<int>(kSprotoMaxSize));
    BufferAppend(c.L, c.b, p, n);
}

void AppendInt(Enc& c, int64_t v, int width) {
    char bytes[8];
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    Append(c, bytes, static_cast<size_t>(width));
}

// Reserves a u32 size slot; returns its offset.
size_t BeginItem(Enc& c) {
    size_t at = c.b->size;
    AppendInt(c, 0, 4);
    return at;
}

void EndItem(Enc& c, size_t at) {
    PutU32At(c.b, at, static_cast<uint32_t>(c.b->size - at - 4));
}

// Every value error names the field and the element index (0 for a field that is no array).
void TypeError(Enc& c, const SprotoType* t, const SprotoField* f, int index, int idx, const char* what) {
    luaL_error(c.L, "%s.%s[%d] is not %s (Is a %s)", t->name.c_str(), f->name.c_str(), index, what,
               luaL_typename(c.L, idx));
}

int64_t GetInteger(Enc& c, const SprotoType* t, const SprotoField* f, int idx, int index) {
    if (!lua_isnumber(c.L, idx)) TypeError(c, t, f, index, idx, "an integer");
    double d = lua_tonumber(c.L, idx);
    if (f->decimal > 0) d = std::round(d * f->scale);
    // 2^63 is where INT64_MAX lands once decoded into a double; it maps back there.
    if (!(d >= -9223372036854775808.0 && d <= 9223372036854775808.0))
        TypeError(c, t, f, index, idx, "an integer");
    return d == 9223372036854775808.0 ? INT64_MAX : static_cast<int64_t>(d);
}

bool GetBoolean(Enc& c, const SprotoType* t, const SprotoField* f, int idx, int index) {
    if (!lua_isboolean(c.L, idx)) TypeError(c, t, f, index, idx, "a boolean");
    return lua_toboolean(c.L, idx) != 0;
}

void PutString(Enc& c, const SprotoType* t, const SprotoField* f, int idx, int index) {
    if (lua_type(c.L, idx) != LUA_TSTRING) TypeError(c, t, f, index, idx, "a string");
    size_t len;
    const char* s = lua_tolstring(c.L, idx, &len);
    if (len > kSprotoMaxSize) luaL_error(c.L, "object is too large (>%d)", static_cast<int>(kSprotoMaxSize));
    AppendInt(c, static_cast<int64_t>(len), 4);
    Append(c, s, len);
}

void PutStruct(Enc& c, const SprotoType* t, const SprotoField* f, int idx, int index) {
    if (!lua_istable(c.L, idx)) TypeError(c, t, f, index, idx, "a table");
    size_t at = BeginItem(c);
    EncodeStruct(c, f->type, idx);
    EndItem(c, at);
}

// A map element {k = v}: a struct of the element type's two fields.
void PutMapElement(Enc& c, const SprotoField* f, int k, int v) {
    lua_State* L = c.L;
    lua_createtable(L, 0, 2);
    lua_pushvalue(L, k);
    lua_setfield(L, -2, f->type->fields[0].name.c_str());
    lua_pushvalue(L, v);
    lua_setfield(L, -2, f->type->fields[1].name.c_str());
    size_t at = BeginItem(c);
    EncodeStruct(c, f->type, lua_gettop(L));
    EndItem(c, at);
    lua_pop(L, 1);
}

// Lua code run by a metamethod may delete the schema that t (and f) live in.
void CheckLive(Enc& c, const SprotoType* t) {
    if (!SprotoTypeIsLive(t)) luaL_error(c.L, "sproto schema deleted during encode");
}

// Reads element i of the array at idx, through __index where the array has one.
void PushElement(Enc& c, const SprotoType* t, int idx, int i, bool guarded) {
    lua_pushinteger(c.L, i);
    lua_gettable(c.L, idx);
    if (guarded) CheckLive(c, t);
}

// The elements of a keyed array or map, walked with __pairs when the value has one (LuaJIT
// does not call it by itself), else with next.
void EncodeKeyed(Enc& c, const SprotoType* t, const SprotoField* f, int idx) {
    lua_State* L = c.L;
    int index = 0;
    if (luaL_getmetafield(L, idx, "__pairs")) {
        lua_pushvalue(L, idx);
        lua_call(L, 1, 3);
        CheckLive(c, t);
        int it = lua_gettop(L) - 2;
        for (;;) {
            lua_pushvalue(L, it);
            lua_pushvalue(L, it + 1);
            lua_pushvalue(L, it + 2);
            lua_call(L, 2, 2);
            CheckLive(c, t);
            if (lua_isnil(L, -2)) break;
            lua_pushvalue(L, -2);
            lua_replace(L, it + 2);
            int top = lua_gettop(L);
            if (f->map)
                PutMapElement(c, f, top - 1, top);
            else
                PutStruct(c, t, f, top, ++index);
            lua_pop(L, 2);
        }
        lua_settop(L, it - 1);
        return;
    }
    if (!lua_istable(L, idx)) {
        luaL_error(L, "%s.%s(%d) should be a table or an userdata with metamethods (Is a %s)",
                   t->name.c_str(), f->name.c_str(), f->tag, luaL_typename(L, idx));
    }
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        int top = lua_gettop(L);
        if (f->map)
            PutMapElement(c, f, top - 1, top);
        else
            PutStruct(c, t, f, top, ++index);
        lua_pop(L, 1);
    }
}

void EncodeArray(Enc& c, const SprotoType* t, const SprotoField* f, int idx) {
    lua_State* L = c.L;
    bool guarded = lua_getmetatable(L, idx) != 0;
    if (guarded) lua_pop(L, 1);
    if (!lua_istable(L, idx) && !(lua_type(L, idx) == LUA_TUSERDATA && guarded)) {
        luaL_error(L, "%s.%s(%d) should be a table or an userdata with metamethods (Is a %s)",
                   t->name.c_str(), f->name.c_str(), f->tag, luaL_typename(L, idx));
    }
    size_t at = BeginItem(c);
    if (f->map || f->keyField) {
        EncodeKeyed(c, t, f, idx);
        EndItem(c, at);
        return;
    }
    int n = 0;
    int width = 4;
    for (;; ++n) {
        PushElement(c, t, idx, n + 1, guarded);
        bool end = lua_isnil(L, -1);
        if (!end && (f->kind == kSpInteger)) {
            int64_t v = GetInteger(c, t, f, lua_gettop(L), n + 1);
            if (v != static_cast<int32_t>(v)) width = 8;
        }
        lua_pop(L, 1);
        if (end) break;
    }
    if (n > 0 && (f->kind == kSpInteger || f->kind == kSpDouble)) {
        char w = static_cast<char>(f->kind == kSpDouble ? 8 : width);
        Append(c, &w, 1);
    }
    for (int i = 1; i <= n; ++i) {
        PushElement(c, t, idx, i, guarded);
        int v = lua_gettop(L);
        switch (f->kind) {
            case kSpInteger:
                AppendInt(c, GetInteger(c, t, f, v, i), width);
                break;
            case kSpBoolean: {
                char b = GetBoolean(c, t, f, v, i) ? 1 : 0;
                Append(c, &b, 1);
                break;
            }
            case kSpDouble: {
                if (!lua_isnumber(L, v)) TypeError(c, t, f, i, v, "a number");
                double d = lua_tonumber(L, v);
                AppendInt(c, static_cast<int64_t>(std::bit_cast<uint64_t>(d)), 8);
                break;
            }
            case kSpString:
                PutString(c, t, f, v, i);
                break;
            default:
                PutStruct(c, t, f, v, i);
                break;
        }
        lua_pop(L, 1);
    }
    EndItem(c, at);
}

void EncodeStruct(Enc& c, const SprotoType* t, int idx) {
    lua_State* L = c.L;
    if (++c.depth > kSprotoMaxDepth) luaL_error(L, "The table is too deep");
    luaL_checkstack(L, 8, "The table is too deep");
    size_t start = c.b->size;
    size_t header = 2 + 2 * static_cast<size_t>(t->maxEntries);
    BufferReserve(L, c.b, header);
    c.b->size += header;
    unsigned fn = 0;
    int last = -1;
    // Fields are read with metamethods, so Lua code may run and delete the schema: after
    // each read from a table that has a metatable, the type must still be alive.
    bool guarded = lua_getmetatable(L, idx) != 0;
    if (guarded) lua_pop(L, 1);
    for (const SprotoField& f : t->fields) {
        lua_getfield(L, idx, f.name.c_str());
        if (guarded && !SprotoTypeIsLive(t)) luaL_error(L, "sproto schema deleted during encode");
        int v = lua_gettop(L);
        if (lua_isnil(L, v)) {
            lua_pop(L, 1);
            continue;
        }
        unsigned entry = 0;
        if (f.array) {
            EncodeArray(c, t, &f, v);
        } else if (f.kind == kSpInteger || f.kind == kSpBoolean) {
            int64_t n =
                f.kind == kSpInteger ? GetInteger(c, t, &f, v, 0) : (GetBoolean(c, t, &f, v, 0) ? 1 : 0);
            if (n >= 0 && n < 0x7FFF) {
                entry = static_cast<unsigned>((n + 1) * 2);
            } else {
                int width = n == static_cast<int32_t>(n) ? 4 : 8;
                AppendInt(c, width, 4);
                AppendInt(c, n, width);
            }
        } else if (f.kind == kSpDouble) {
            if (!lua_isnumber(L, v)) TypeError(c, t, &f, 0, v, "a number");
            AppendInt(c, 8, 4);
            AppendInt(
                c, static_cast<int64_t>(std::bit_cast<uint64_t>(static_cast<double>(lua_tonumber(L, v)))), 8);
        } else if (f.kind == kSpString) {
            PutString(c, t, &f, v, 0);
        } else {
            PutStruct(c, t, &f, v, 0);
        }
        lua_pop(L, 1);
        int gap = f.tag - last - 1;
        if (gap > 0) PutU16At(c.b, start + 2 + 2 * fn++, static_cast<unsigned>((gap - 1) * 2 + 1));
        PutU16At(c.b, start + 2 + 2 * fn++, entry);
        last = f.tag;
    }
    size_t used = 2 + 2 * static_cast<size_t>(fn);
    if (used < header) {
        std::memmove(c.b->data + start + used, c.b->data + start + header, c.b->size - start - header);
        c.b->size -= header - used;
    }
    PutU16At(c.b, start, fn);
    --c.depth;
}

struct Dec {
    lua_State* L;
    int depth;
};

long DecodeStruct(Dec& c, const SprotoType* t, const uint8_t* p, size_t size);

int64_t ReadLE(const uint8_t* p, int width) {
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return width == 4 ? static_cast<int32_t>(v) : static_cast<int64_t>(v);
}

void PushInteger(lua_State* L, const SprotoField* f, int64_t v) {
    if (f->decimal > 0)
        lua_pushnumber(L, static_cast<double>(v) / f->scale);
    else
        lua_pushnumber(L, static_cast<double>(v));
}

// Pushes one element (a struct or string) read from an item of an array; false when malformed.
bool PushElement(Dec& c, const SprotoField* f, const uint8_t* p, uint32_t sz) {
    if (f->kind == kSpString) {
        lua_pushlstring(c.L, reinterpret_cast<const char*>(p), sz);
        return true;
    }
    lua_newtable(c.L);
    return DecodeStruct(c, f->type, p, sz) == static_cast<long>(sz);
}

bool DecodeArray(Dec& c, const SprotoField* f, const uint8_t* p, uint32_t size) {
    lua_State* L = c.L;
    lua_newtable(L);
    int arr = lua_gettop(L);
    if (size == 0) return true;
    if (f->kind == kSpInteger || f->kind == kSpDouble) {
        int width = p[0];
        if ((width != 4 && width != 8) || (f->kind == kSpDouble && width != 8) || (size - 1) % width != 0)
            return false;
        uint32_t n = (size - 1) / width;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* e = p + 1 + i * width;
            if (f->kind == kSpDouble)
                lua_pushnumber(L, std::bit_cast<double>(static_cast<uint64_t>(ReadLE(e, 8))));
            else
                PushInteger(L, f, ReadLE(e, width));
            lua_rawseti(L, arr, static_cast<int>(i + 1));
        }
        return true;
    }
    if (f->kind == kSpBoolean) {
        for (uint32_t i = 0; i < size; ++i) {
            lua_pushboolean(L, p[i] != 0);
            lua_rawseti(L, arr, static_cast<int>(i + 1));
        }
        return true;
    }
    int n = 0;
    while (size > 0) {
        if (size < 4) return false;
        uint32_t sz = static_cast<uint32_t>(ReadLE(p, 4));
        if (sz > size - 4) return false;
        if (!PushElement(c, f, p + 4, sz)) return false;
        int e = lua_gettop(L);
        if (f->map) {
            lua_getfield(L, e, f->type->fields[0].name.c_str());
            lua_getfield(L, e, f->type->fields[1].name.c_str());
            if (lua_isnil(L, -2)) return false;
            lua_rawset(L, arr);
        } else if (f->keyField) {
            lua_getfield(L, e, f->keyField->name.c_str());
            if (lua_isnil(L, -1)) return false;
            lua_pushvalue(L, e);
            lua_rawset(L, arr);
        } else {
            lua_pushvalue(L, e);
            lua_rawseti(L, arr, ++n);
        }
        lua_settop(L, arr);
        p += 4 + sz;
        size -= 4 + sz;
    }
    return true;
}

// Pushes the value of field f from a data item; false when malformed.
bool PushItem(Dec& c, const SprotoField* f, const uint8_t* item, uint32_t sz) {
    lua_State* L = c.L;
    if (f->array) return DecodeArray(c, f, item, sz);
    switch (f->kind) {
        case kSpInteger:
            if (sz != 4 && sz != 8) return false;
            PushInteger(L, f, ReadLE(item, static_cast<int>(sz)));
            return true;
        case kSpBoolean:
            if (sz != 4 && sz != 8) return false;
            lua_pushboolean(L, ReadLE(item, static_cast<int>(sz)) != 0);
            return true;
        case kSpDouble:
            if (sz != 8) return false;
            lua_pushnumber(L, std::bit_cast<double>(static_cast<uint64_t>(ReadLE(item, 8))));
            return true;
        case kSpString:
            lua_pushlstring(L, reinterpret_cast<const char*>(item), sz);
            return true;
        default:
            lua_newtable(L);
            return DecodeStruct(c, f->type, item, sz) == static_cast<long>(sz);
    }
}

long DecodeStruct(Dec& c, const SprotoType* t, const uint8_t* p, size_t size) {
    lua_State* L = c.L;
    if (++c.depth > kSprotoMaxDepth) return -1;
    luaL_checkstack(L, 8, "The table is too deep");
    int table = lua_gettop(L);
    long used =
        ForEachSprotoField(p, size, [&](int tag, bool inl, uint32_t v, const uint8_t* item, uint32_t sz) {
            const SprotoField* f = t->FieldByTag(tag);
            if (f == nullptr) return true;
            if (inl) {
                if (f->array || (f->kind != kSpInteger && f->kind != kSpBoolean)) return false;
                if (f->kind == kSpBoolean)
                    lua_pushboolean(L, v != 0);
                else
                    PushInteger(L, f, v);
            } else if (!PushItem(c, f, item, sz)) {
                lua_settop(L, table);
                return false;
            }
            // raw: a __newindex of the caller's table must not run while we hold schema pointers
            lua_pushstring(L, f->name.c_str());
            lua_insert(L, -2);
            lua_rawset(L, table);
            return true;
        });
    --c.depth;
    return used;
}

}  // namespace

void SprotoEncode(lua_State* L, const SprotoType* t, int idx, ByteBuffer* out) {
    Enc c{L, out, 0};
    if (idx < 0) idx = lua_gettop(L) + idx + 1;
    EncodeStruct(c, t, idx);
}

long SprotoDecode(lua_State* L, const SprotoType* t, const char* data, size_t size) {
    Dec c{L, 0};
    int top = lua_gettop(L);
    long used = DecodeStruct(c, t, reinterpret_cast<const uint8_t*>(data), size);
    lua_settop(L, top);
    return used;
}

void SprotoPushDefault(lua_State* L, const SprotoType* t) {
    lua_createtable(L, 0, static_cast<int>(t->fields.size()));
    for (const SprotoField& f : t->fields) {
        if (f.array) lua_createtable(L, 0, 1);
        switch (f.kind) {
            case kSpInteger:
            case kSpDouble:
                lua_pushnumber(L, 0);
                break;
            case kSpBoolean:
                lua_pushboolean(L, 0);
                break;
            case kSpString:
                lua_pushliteral(L, "");
                break;
            default:
                if (f.array) {
                    lua_pushstring(L, f.type->name.c_str());
                } else {
                    lua_createtable(L, 0, 1);
                    lua_pushstring(L, f.type->name.c_str());
                    lua_setfield(L, -2, "__type");
                }
                break;
        }
        if (f.array) lua_setfield(L, -2, "__array");
        lua_setfield(L, -2, f.name.c_str());
    }
}

}  // namespace hall::luamods
