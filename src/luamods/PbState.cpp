/*
 * Ties a pb state to each Lua state and converts between Lua values and the 64-bit integers, byte
 * ranges and types that pb works with. The current state is a userdata in the registry, created on
 * first use, and most helpers here that need types or options reach it through PushCurrentPbState.
 * Its environment table holds three Lua tables that PushPbEnvTable hands out by slot. One schema
 * pointer is shared by the whole process behind a mutex. The Check functions raise Lua errors,
 * while the Test functions report failure through their result.
 */
#include "luamods/PbState.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "luamods/ByteBuffer.h"

namespace hall::luamods {

namespace {

const char kStateMeta[] = "pb.State";
// Its address is the registry key, so it cannot collide with string keys; the value is not used.
char g_currentStateKey;

std::mutex g_publishedMutex;
std::shared_ptr<PbSchema> g_published;

int StateGc(lua_State* L) {
    auto* S = static_cast<PbState*>(luaL_checkudata(L, 1, kStateMeta));
    // Lua frees the memory itself, so just the destructor runs, matching the placement new in
    // NewState.
    S->~PbState();
    return 0;
}

int StateSetDefault(lua_State* L) {
    SetCurrentPbState(L, 1);
    lua_settop(L, 1);
    return 1;
}

PbState* NewState(lua_State* L) {
    auto* S = static_cast<PbState*>(lua_newuserdata(L, sizeof(PbState)));
    // Construction comes before the metatable is attached, so __gc cannot run on raw memory.
    new (S) PbState();
    luaL_getmetatable(L, kStateMeta);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        RegisterPbStateMeta(L);
        luaL_getmetatable(L, kStateMeta);
    }
    lua_setmetatable(L, -2);
    S->schema = std::make_shared<PbSchema>();
    lua_createtable(L, 3, 0);
    for (int i = 1; i <= 3; ++i) {
        lua_newtable(L);
        lua_rawseti(L, -2, i);
    }
    lua_setfenv(L, -2);
    return S;
}

}  // namespace

// Expects the hook and one argument on the stack and leaves one result. The protected call lets
// hookDepth drop again when the hook fails; without that, PbCheckNotInHook would keep refusing
// changes. The error is then raised again with its original value.
void PbCallHook(lua_State* L, PbState* S) {
    ++S->hookDepth;
    int rc = lua_pcall(L, 1, 1, 0);
    --S->hookDepth;
    if (rc != 0) lua_error(L);
}

void PbCheckNotInHook(lua_State* L) {
    if (CurrentPbState(L)->hookDepth > 0) luaL_error(L, "pb types and states cannot change inside a hook");
}

// The argument must be an absolute index, because the key is pushed before the value is copied.
void SetCurrentPbState(lua_State* L, int arg) {
    luaL_checkudata(L, arg, kStateMeta);
    lua_pushlightuserdata(L, &g_currentStateKey);
    lua_pushvalue(L, arg);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// The next request for the current state builds a fresh one.
void DropCurrentPbState(lua_State* L) {
    lua_pushlightuserdata(L, &g_currentStateKey);
    lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void RegisterPbStateMeta(lua_State* L) {
    if (luaL_newmetatable(L, kStateMeta)) {
        lua_pushcfunction(L, StateGc);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, StateSetDefault);
        lua_setfield(L, -2, "setdefault");
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
}

// Leaves the state's userdata on the stack in both paths, and the caller has to pop it.
PbState* PushCurrentPbState(lua_State* L) {
    lua_pushlightuserdata(L, &g_currentStateKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isuserdata(L, -1)) return static_cast<PbState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    PbState* S = NewState(L);
    lua_pushlightuserdata(L, &g_currentStateKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return S;
}

PbState* CurrentPbState(lua_State* L) {
    // The pointer is good while the registry refers to this state. After the current state is
    // replaced or dropped, the userdata may be collected.
    PbState* S = PushCurrentPbState(L);
    lua_pop(L, 1);  // the registry keeps it alive
    return S;
}

void PushPbEnvTable(lua_State* L, int slot) {
    PushCurrentPbState(L);
    lua_getfenv(L, -1);
    lua_rawgeti(L, -1, slot);
    // The table takes the userdata's place, and popping the environment leaves the table as the
    // single pushed value.
    lua_replace(L, -3);
    lua_pop(L, 1);
}

void PublishPbSchema(const std::shared_ptr<PbSchema>& schema) {
    std::lock_guard<std::mutex> lock(g_publishedMutex);
    g_published = schema;
}

// Returns its own reference, so the schema lives on for the caller even if another is published
// meanwhile. The result is null before the first publish. The lock guards the pointer, not the
// schema's contents.
std::shared_ptr<PbSchema> PublishedPbSchema() {
    std::lock_guard<std::mutex> lock(g_publishedMutex);
    return g_published;
}

// Returns null for a non-string, an unknown name or a cleared type. A type that is so far just
// referenced is still returned, so callers that need a definition must look at defined.
PbType* TestPbType(lua_State* L, int arg) {
    size_t len;
    const char* name = lua_tolstring(L, arg, &len);
    if (name == nullptr) return nullptr;
    PbType* t = CurrentPbState(L)->Types().Find(std::string_view(name, len));
    return (t == nullptr || t->dead) ? nullptr : t;
}

PbType* CheckPbType(lua_State* L, int arg) {
    const char* name = luaL_checkstring(L, arg);
    PbType* t = TestPbType(L, arg);
    if (t == nullptr) luaL_argerror(L, arg, lua_pushfstring(L, "type '%s' does not exists", name));
    return t;
}

// The view borrows memory: it lasts while the value is alive and, for a buffer, while its storage
// stays put. Numbers are refused even though Lua could convert them.
bool TestByteView(lua_State* L, int arg, ByteView* out) {
    if (lua_type(L, arg) == LUA_TSTRING) {
        out->data = lua_tolstring(L, arg, &out->size);
        return true;
    }
    if (!lua_isuserdata(L, arg) || !lua_getmetatable(L, arg)) return false;
    bool found = false;
    luaL_getmetatable(L, kPbBufferMeta);
    // Comparing metatables by identity avoids the error that luaL_checkudata would raise on other
    // userdata.
    if (lua_rawequal(L, -1, -2)) {
        auto* b = static_cast<ByteBuffer*>(lua_touserdata(L, arg));
        *out = ByteView{b->data, b->size};
        found = true;
    }
    lua_pop(L, 1);
    if (!found) {
        luaL_getmetatable(L, kPbSliceMeta);
        if (lua_rawequal(L, -1, -2)) {
            auto* s = static_cast<PbSlice*>(lua_touserdata(L, arg));
            *out = ByteView{s->cur.p, static_cast<size_t>(s->cur.end - s->cur.p)};
            found = true;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return found;
}

ByteView CheckByteView(lua_State* L, int arg) {
    ByteView v{"", 0};
    if (!TestByteView(L, arg, &v)) {
        luaL_argerror(L, arg,
                      lua_pushfstring(L, "string/buffer/slice expected, got %s", luaL_typename(L, arg)));
    }
    return v;
}

namespace {

// "#", "+" and "-" prefixes, then decimal or 0x hex digits, the whole string.
bool ParseIntString(const char* s, size_t len, int64_t* out) {
    const char* p = s;
    const char* e = s + len;
    bool neg = false;
    while (p < e && (*p == '#' || *p == '+' || *p == '-')) {
        // Each minus flips the sign, so "--5" is 5 and "#-5" is -5. A string of prefixes alone is
        // rejected.
        if (*p == '-') neg = !neg;
        ++p;
    }
    if (p == e) return false;
    uint64_t v = 0;
    // Needs a digit after the prefix; a bare "0x" falls to the decimal branch and fails at the x.
    if (e - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        for (; p < e; ++p) {
            int d;
            if (*p >= '0' && *p <= '9')
                d = *p - '0';
            else if (*p >= 'a' && *p <= 'f')
                d = *p - 'a' + 10;
            else if (*p >= 'A' && *p <= 'F')
                d = *p - 'A' + 10;
            else
                return false;
            v = v * 16 + static_cast<uint64_t>(d);
        }
    } else {
        for (; p < e; ++p) {
            if (*p < '0' || *p > '9') return false;
            // Overflow wraps modulo 2^64, and the upper unsigned half lands on negative values:
            // "18446744073709551615" gives -1.
            v = v * 10 + static_cast<uint64_t>(*p - '0');
        }
    }
    *out = static_cast<int64_t>(neg ? ~v + 1 : v);
    return true;
}

// Doubles in [-2^63, 2^64] with no fraction map onto 64 bits (unsigned above 2^63). 2^64
// itself is where UINT64_MAX lands once decoded into a double, so it maps back there.
bool NumberToInt64(double d, int64_t* out) {
    // The negated range test also rejects NaN, for which both comparisons are false.
    if (!(d >= -9223372036854775808.0 && d <= 18446744073709551616.0) || std::floor(d) != d) return false;
    if (d == 18446744073709551616.0) {
        *out = -1;
    } else if (d >= 9223372036854775808.0) {
        *out = static_cast<int64_t>(static_cast<uint64_t>(d));
    } else {
        *out = static_cast<int64_t>(d);
    }
    return true;
}

}  // namespace

bool ToInt64(lua_State* L, int idx, int64_t* out) {
    if (lua_type(L, idx) == LUA_TNUMBER) return NumberToInt64(lua_tonumber(L, idx), out);
    if (lua_type(L, idx) != LUA_TSTRING) return false;
    size_t len;
    const char* s = lua_tolstring(L, idx, &len);
    // Digits are parsed first to keep all 64 bits: "9007199254740993" would become ...992 as a
    // double. The fallback accepts other number forms with an integral value, so "1e3" gives 1000
    // and "1.5" fails.
    if (ParseIntString(s, len, out)) return true;
    return lua_isnumber(L, idx) && NumberToInt64(lua_tonumber(L, idx), out);
}

int64_t CheckInt64(lua_State* L, int idx, const char* field) {
    int64_t v = 0;
    int t = lua_type(L, idx);
    if (t == LUA_TNUMBER) {
        if (!NumberToInt64(lua_tonumber(L, idx), &v)) luaL_error(L, "number has no integer representation");
    } else if (t != LUA_TSTRING || !ToInt64(L, idx, &v)) {
        // Type errors name argument 2 whatever idx is, since idx may be a stack slot and not an
        // argument of the caller.
        luaL_argerror(L, 2,
                      lua_pushfstring(L, "number/'#number' expected for field '%s', got %s", field,
                                      luaL_typename(L, idx)));
    }
    return v;
}

int64_t PbCheckInteger(lua_State* L, int idx, int report) {
    int64_t v = 0;
    int t = lua_type(L, idx);
    if (t == LUA_TNUMBER) {
        if (!NumberToInt64(lua_tonumber(L, idx), &v)) luaL_error(L, "number has no integer representation");
    } else if (t == LUA_TSTRING) {
        if (!ToInt64(L, idx, &v)) luaL_error(L, "integer format error: '%s'", lua_tostring(L, idx));
    } else {
        // A non-zero report replaces idx as the argument number in the message.
        luaL_argerror(L, report ? report : idx,
                      lua_pushfstring(L, "number/string expected, got %s", luaL_typename(L, idx)));
    }
    return v;
}

double CheckNumber(lua_State* L, int idx, const char* field) {
    if (lua_type(L, idx) == LUA_TNUMBER) return lua_tonumber(L, idx);
    if (lua_type(L, idx) == LUA_TSTRING) {
        int64_t v;
        // Lua's own conversion goes first and keeps fractions; strings with a '#' prefix then go
        // through ToInt64.
        if (lua_isnumber(L, idx)) return lua_tonumber(L, idx);
        if (ToInt64(L, idx, &v)) return static_cast<double>(v);
    }
    luaL_argerror(
        L, 2,
        lua_pushfstring(L, "number/'#number' expected for field '%s', got %s", field, luaL_typename(L, idx)));
    // Not reached, as luaL_argerror raises.
    return 0;
}

const char* PbKindName(int kind) {
    const char* n = FieldKindName(kind);
    return n ? n : "<unknown>";
}

void PushInt64(lua_State* L, uint64_t v, bool isUnsigned, Int64Mode mode) {
    auto sv = static_cast<int64_t>(v);
    // Signed values from -2^31 to 2^32-1 and unsigned ones up to 2^32-1 are plain numbers in every
    // mode. In number mode larger ones are too, and lose precision beyond 2^53.
    bool small = isUnsigned ? v <= 0xFFFFFFFFu : (sv >= INT32_MIN && sv <= static_cast<int64_t>(UINT32_MAX));
    if (mode == Int64Mode::kNumber || small) {
        lua_pushnumber(L, isUnsigned ? static_cast<double>(v) : static_cast<double>(sv));
        return;
    }
    bool neg = !isUnsigned && sv < 0;
    // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude has no
    // signed form.
    uint64_t mag = neg ? ~v + 1 : v;
    char buf[32];
    char* p = buf + sizeof(buf);
    const char* digits = "0123456789ABCDEF";
    unsigned base = mode == Int64Mode::kHexString ? 16 : 10;
    // Builds the text backwards from the end of the buffer. Signed -5000000000 becomes
    // "#-5000000000", or "#-0x12A05F200" in hex mode, and ParseIntString reads both back.
    do {
        *--p = digits[mag % base];
        mag /= base;
    } while (mag);
    if (base == 16) {
        *--p = 'x';
        *--p = '0';
    }
    if (neg) *--p = '-';
    *--p = '#';
    lua_pushlstring(L, p, static_cast<size_t>(buf + sizeof(buf) - p));
}

// Turns one-based inclusive Lua bounds into a half-open byte range, with negative bounds counted
// from the end. For length 6, -3 and -1 become 4 and 6, giving from 3 and to 6. An empty range is
// reported as 0, 0, so its position is lost.
void RangeArgs(lua_State* L, int arg, size_t len, size_t* from, size_t* to) {
    auto rel = [len](lua_Integer i) -> lua_Integer {
        if (i < 0) i += static_cast<lua_Integer>(len) + 1;
        return i;
    };
    lua_Integer i = rel(luaL_optinteger(L, arg, 1));
    lua_Integer j = rel(luaL_optinteger(L, arg + 1, static_cast<lua_Integer>(len)));
    if (i < 1) i = 1;
    if (j > static_cast<lua_Integer>(len)) j = static_cast<lua_Integer>(len);
    if (i > j) {
        *from = 0;
        *to = 0;
        return;
    }
    *from = static_cast<size_t>(i - 1);
    *to = static_cast<size_t>(j);
}

int PushHex(lua_State* L, const char* p, size_t n) {
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    const char* digits = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        // char may be signed, and a negative value would index before the digit table.
        auto c = static_cast<uint8_t>(p[i]);
        if (i) luaL_addchar(&b, ' ');
        luaL_addchar(&b, digits[c >> 4]);
        luaL_addchar(&b, digits[c & 15]);
    }
    luaL_pushresult(&b);
    return 1;
}

// Characters that are not hex digits are skipped, even between the two digits of a byte, so "A B"
// gives the byte AB. An odd last digit is dropped: "0A F" gives just 0A.
int PushFromHex(lua_State* L, const char* p, size_t n) {
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    int high = -1;
    for (size_t i = 0; i < n; ++i) {
        int d;
        char c = p[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            continue;
        if (high < 0) {
            high = d;
        } else {
            luaL_addchar(&b, static_cast<char>(high * 16 + d));
            high = -1;
        }
    }
    luaL_pushresult(&b);
    return 1;
}

}  // namespace hall::luamods
