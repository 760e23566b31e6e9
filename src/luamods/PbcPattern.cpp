// protobuf.c pattern mode: a message packed from, or unpacked to, positional values.
// The temporary reader/writer lives in a collectable box, so a Lua error on a bad value
// releases it.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "luamods/PbcModule.h"
#include "luamods/Wire.h"

namespace hall::luamods {

namespace {

const char kBoxMeta[] = "protobuf.c.box";
// Bounds the stack arrays below. PbcPatternNew refuses a longer pattern, so the order array in
// PbcPatternPack can hold any pattern that exists.
constexpr int kMaxPatternFields = 256;

// Owns the temporary reader or writer of one pack or unpack call.
struct Box {
    PbcRMessage* reader;
    PbcWMessage* writer;
};

// Clearing the pointers makes a second run harmless, since deleting null does nothing.
int BoxGc(lua_State* L) {
    auto* b = static_cast<Box*>(lua_touserdata(L, 1));
    delete b->reader;
    delete b->writer;
    b->reader = nullptr;
    b->writer = nullptr;
    return 0;
}

// Leaves the box on the stack with both pointers null before the finaliser is attached. Callers
// push it before creating the reader or writer, so that object has an owner as soon as it is
// stored.
Box* PushBox(lua_State* L) {
    auto* b = static_cast<Box*>(lua_newuserdata(L, sizeof(Box)));
    b->reader = nullptr;
    b->writer = nullptr;
    if (luaL_newmetatable(L, kBoxMeta)) {
        lua_pushcfunction(L, BoxGc);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    return b;
}

// The Lua-side letter of one pattern field, lower case; upper case for arrays.
bool ValidLetter(char c) {
    // The cast is needed because tolower is undefined for negative char values.
    return std::strchr("irbsmxpdu", std::tolower(static_cast<unsigned char>(c))) != nullptr;
}

// A plain sum without padding: "irS" gives 4 + 8 + 64 = 76. Every array letter counts 64, and the
// size of s and m depends on the pointer width.
size_t LetterSize(char c) {
    if (std::isupper(static_cast<unsigned char>(c))) return 64;
    switch (c) {
        case 'b':
        case 'i':
        case 'p':
            return 4;
        case 's':
        case 'm':
            return 2 * sizeof(void*);
        default:
            return 8;
    }
}

// Converts the Lua value at idx as the letter says and passes it to the matching setter. The index
// must be absolute, because the m case pushes two values of its own before it last uses idx.
void SetOne(lua_State* L, PbcWMessage* w, const PbcField* f, char c, int idx) {
    switch (c) {
        case 'i':
        case 'd':
        case 'u': {
            double d = luaL_checknumber(L, idx);
            // Written as a negated range so that NaN, which fails both comparisons, is refused as
            // well.
            if (!(d > -9223372036854775808.0 && d < 18446744073709551616.0))
                luaL_argerror(L, idx, "integer expected");
            // From 2^63 up the value goes through uint64, since a direct cast to int64 would be
            // undefined. 2^63 itself thus keeps its bits and is written correctly to an unsigned
            // field.
            int64_t v = d >= 9223372036854775808.0 ? static_cast<int64_t>(static_cast<uint64_t>(d))
                                                   : static_cast<int64_t>(d);
            w->SetVarint(f, v);
            break;
        }
        case 'b':
            w->SetVarint(f, lua_isboolean(L, idx) ? lua_toboolean(L, idx) : luaL_checknumber(L, idx) != 0);
            break;
        case 'r':
            w->SetReal(f, luaL_checknumber(L, idx));
            break;
        case 's': {
            size_t len;
            const char* s = luaL_checklstring(L, idx, &len);
            // For an enum field the string is the name of a value, and an unknown name ends here
            // as a Lua error.
            if (!w->SetString(f, std::string_view(s, len))) luaL_error(L, "Write string error : %s", s);
            break;
        }
        case 'm': {
            size_t len = 0;
            const char* s = nullptr;
            if (lua_istable(L, idx)) {
                lua_rawgeti(L, idx, 1);
                lua_rawgeti(L, idx, 2);
                // After the two pushes, -2 is the pointer and -1 the length.
                if (lua_islightuserdata(L, -2) && lua_isnumber(L, -1) && lua_tonumber(L, -1) >= 0) {
                    s = static_cast<const char*>(lua_touserdata(L, -2));
                    len = static_cast<size_t>(lua_tonumber(L, -1));
                    if (s == nullptr) len = 0;
                } else if (lua_type(L, -2) == LUA_TSTRING) {
                    // The string stays valid after the pop, because the table still refers to it.
                    s = lua_tolstring(L, -2, &len);
                }
                lua_pop(L, 2);
                if (s == nullptr && len == 0) s = "";
                if (s == nullptr) luaL_argerror(L, idx, "{pointer, length} expected");
            } else {
                s = luaL_checklstring(L, idx, &len);
            }
            w->SetRawMessage(f, std::string_view(s, len));
            break;
        }
        case 'p':
            if (lua_islightuserdata(L, idx)) {
                w->SetFixed32(f, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lua_touserdata(L, idx))));
            } else {
                // The step through int64 lets negative numbers wrap: -1 becomes 0xFFFFFFFF, while
                // a direct cast from double would be undefined.
                w->SetFixed32(f, static_cast<uint32_t>(static_cast<int64_t>(luaL_checknumber(L, idx))));
            }
            break;
        case 'x':
            // Checks the exact type, so a string of eight digits is taken as eight raw bytes and
            // not as a number. PushOne returns the same form, so a value read with x can be
            // written back unchanged.
            if (lua_type(L, idx) == LUA_TSTRING) {
                size_t len;
                const char* s = lua_tolstring(L, idx, &len);
                // GetFixed64 needs exactly these eight bytes, so the length is checked before it
                // reads.
                if (len != 8) luaL_error(L, "Need an 8 length string for int64");
                uint64_t v = 0;
                const char* p = s;
                wire::GetFixed64(p, s + 8, v);
                w->SetFixed64(f, v);
            } else {
                w->SetFixed64(f, static_cast<uint64_t>(static_cast<int64_t>(luaL_checknumber(L, idx))));
            }
            break;
        default:
            luaL_error(L, "invalid pattern letter '%c'", c);
    }
}

// Pushes exactly one Lua value, which the array loop and the result count of PbcPatternUnpack rely
// on.
void PushOne(lua_State* L, const PbcField* f, const PbcValue* v, char c, const char* base,
             const char* copyBase) {
    // A null v means the field is absent; a local value filled from the field's default then takes
    // its place, and comparing v with &def tells the two cases apart later on.
    PbcValue def;
    if (v == nullptr) {
        def.u = static_cast<uint64_t>(f->defInt);
        def.r = f->defReal;
        def.s = f->defString;
        v = &def;
    }
    switch (c) {
        case 'i':
        case 'd':
            // The result is a double, so integers beyond 2^53 may be rounded: 2^53 + 1 arrives as
            // 2^53. The letter x keeps all 64 bits.
            lua_pushnumber(L, static_cast<double>(f->kind == kInt32 || f->kind == kSint32 || f->kind == kEnum
                                                      ? static_cast<int32_t>(PbcIntegerOf(f, *v))
                                                      : PbcIntegerOf(f, *v)));
            break;
        case 'u':
            // PbcIntegerOf returns large unsigned values as negative ones; the cast restores them,
            // so -1 becomes about 1.8e19.
            lua_pushnumber(L, static_cast<double>(static_cast<uint64_t>(PbcIntegerOf(f, *v))));
            break;
        case 'b':
            lua_pushboolean(L, v->u != 0);
            break;
        case 'r':
            lua_pushnumber(L, (f->kind == kFloat || f->kind == kDouble)
                                  ? v->r
                                  : static_cast<double>(PbcIntegerOf(f, *v)));
            break;
        case 's':
            // A decoded enum has only its number in u and an empty s, so it cannot be pushed as
            // text directly.
            if (f->kind == kEnum && v != &def)
                PbcPushValue(L, f, *v);
            else
                lua_pushlstring(L, v->s.data(), v->s.size());
            break;
        case 'm': {
            // {pointer, length} into the caller's data, as scripts pass it on to decode.
            const char* p = v->s.data();
            if (v != &def && copyBase != nullptr) p = base + (p - copyBase);
            lua_createtable(L, 2, 0);
            lua_pushlightuserdata(L, const_cast<char*>(v != &def ? p : ""));
            lua_rawseti(L, -2, 1);
            lua_pushinteger(L, static_cast<lua_Integer>(v->s.size()));
            lua_rawseti(L, -2, 2);
            break;
        }
        case 'p':
            // The low 32 bits travel as a pointer value, which SetOne turns back into a number for
            // the same letter.
            lua_pushlightuserdata(
                L, reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(v->u))));
            break;
        // The letter x: the raw 64 bits as a string of eight bytes, lowest first, so u = 1 gives a
        // byte 1 and seven zeros.
        default: {
            char b[8];
            wire::PutFixed64(b, v->u);
            lua_pushlstring(L, b, 8);
            break;
        }
    }
}

}  // namespace

// Parses "@id %d name %s" into two entries and stops at the first bad pair. An unknown message
// type ends in the same error as a bad format. The entries gather in a plain array, so no C++
// object needs destroying when luaL_error jumps out.
int PbcPatternNew(lua_State* L) {
    PbcEnv* env = PbcCheckEnv(L, 1);
    const char* msg = luaL_checkstring(L, 2);
    const char* fmt = luaL_checkstring(L, 3);
    const PbcMessage* m = env->Message(msg);
    // "@name %d name %s ...": pairs of a field name and a C-side format.
    const char* p = fmt;
    if (*p == '@') ++p;
    PbcPatternField fields[kMaxPatternFields];
    int n = 0;
    bool ok = m != nullptr;
    while (ok) {
        while (*p == ' ')
            ++p;
        if (*p == '\0') break;
        const char* name = p;
        while (*p && *p != ' ')
            ++p;
        std::string_view key(name, static_cast<size_t>(p - name));
        while (*p == ' ')
            ++p;
        const PbcField* f = m->FieldByName(key);
        // strchr also finds the terminating zero of its string, so a format ending in '%' needs
        // the separate test for '\0'. Without it the parser would step past the end.
        if (f == nullptr || p[0] != '%' || !std::strchr("dFsDa", p[1]) || p[1] == '\0' ||
            n >= kMaxPatternFields) {
            ok = false;
            break;
        }
        fields[n++] = PbcPatternField{f, p[1]};
        p += 2;
    }
    if (!ok) return luaL_error(L, "create patten %s (%s) failed", msg, fmt);
    // The vector is created only after the last possible format error. The environment's set and
    // the live set both get the pointer: the first for release with the environment, the second
    // for PbcCheckPattern.
    auto* pat = new PbcPattern{env, m, std::vector<PbcPatternField>(fields, fields + n)};
    PbcTrack(pat, PbcKind::kPattern);
    env->patterns.insert(pat);
    lua_pushlightuserdata(L, pat);
    return 1;
}

int PbcPatternDelete(lua_State* L) {
    PbcPattern* pat = PbcCheckPattern(L, 1);
    // Erasing comes first, so the environment cannot release the pattern again. A second delete
    // from Lua then fails in PbcCheckPattern.
    if (pat->env->patterns.erase(pat)) PbcDeletePattern(pat);
    return 0;
}

// Needs only the letters, not a pattern object; an empty format gives 0.
int PbcPatternSize(lua_State* L) {
    size_t len;
    const char* fmt = luaL_checklstring(L, 1, &len);
    size_t total = 0;
    for (size_t i = 0; i < len; ++i) {
        if (!ValidLetter(fmt[i])) return luaL_error(L, "invalid pattern letter '%c'", fmt[i]);
        total += LetterSize(fmt[i]);
    }
    lua_pushinteger(L, static_cast<lua_Integer>(total));
    return 1;
}

int PbcPatternPack(lua_State* L) {
    PbcPattern* pat = PbcCheckPattern(L, 1);
    size_t len;
    const char* fmt = luaL_checklstring(L, 2, &len);
    if (len != pat->fields.size())
        return luaL_error(L, "pattern format '%s' does not match the pattern", fmt);
    // The value for letter i is argument 4 + i.
    int first = 4;
    Box* box = PushBox(L);
    int boxIdx = lua_gettop(L);
    box->writer = new PbcWMessage(pat->env, pat->type);
    // Written in field-number order, whatever order the pattern lists them in.
    int order[kMaxPatternFields];
    std::iota(order, order + len, 0);
    // Sorts positions and not fields, so each value keeps its letter and argument. With field ids
    // 3 and 1 the order becomes 1, 0, and argument 5 is written before argument 4. The stable sort
    // keeps the pattern's order when a field is listed twice.
    std::stable_sort(order, order + len,
                     [&](int a, int b) { return pat->fields[a].field->id < pat->fields[b].field->id; });
    for (size_t k = 0; k < len; ++k) {
        int i = order[k];
        const PbcField* f = pat->fields[i].field;
        char c = fmt[i];
        int idx = first + i;
        if (!ValidLetter(c)) return luaL_error(L, "invalid pattern letter '%c'", c);
        if (std::isupper(static_cast<unsigned char>(c))) {
            // A nil list writes nothing, while any other value that is not a table raises an
            // error.
            if (lua_isnoneornil(L, idx)) continue;
            luaL_checktype(L, idx, LUA_TTABLE);
            for (int e = 1;; ++e) {
                lua_rawgeti(L, idx, e);
                // The first nil ends the array, so elements after a hole are not written.
                if (lua_isnil(L, -1)) {
                    lua_pop(L, 1);
                    break;
                }
                SetOne(L, box->writer, f, static_cast<char>(std::tolower(static_cast<unsigned char>(c))),
                       lua_gettop(L));
                lua_pop(L, 1);
            }
        } else if (!lua_isnoneornil(L, idx)) {
            SetOne(L, box->writer, f, c, idx);
        }
    }
    const std::string& out = box->writer->Serialize();
    // The push copies the bytes, which belong to the writer. Only then does the result replace the
    // box on the stack and leave it to the collector.
    lua_pushlstring(L, out.data(), out.size());
    lua_replace(L, boxIdx);
    return 1;
}

int PbcPatternUnpack(lua_State* L) {
    PbcPattern* pat = PbcCheckPattern(L, 1);
    size_t len;
    const char* fmt = luaL_checklstring(L, 2, &len);
    if (len != pat->fields.size())
        return luaL_error(L, "pattern format '%s' does not match the pattern", fmt);
    for (size_t i = 0; i < len; ++i) {
        // All letters are checked before the data is parsed, so PushOne can treat its last case as
        // x.
        if (!ValidLetter(fmt[i])) return luaL_error(L, "invalid pattern letter '%c'", fmt[i]);
    }
    size_t size;
    const char* data = PbcDataArg(L, 4, &size);
    Box* box = PushBox(L);
    box->reader = new PbcRMessage(pat->env, pat->type);
    // Borrowing avoids a copy, as the data argument stays on the stack during the call. Pointers
    // returned for the letter m therefore lead into the caller's data and are valid only as long
    // as it is. Malformed input returns no values.
    if (!box->reader->Parse(data, size, true)) return 0;
    // Up to 256 results exceed the stack space Lua guarantees to a C function; the extra four
    // slots are for temporaries such as array elements.
    luaL_checkstack(L, static_cast<int>(len) + 4, "too many pattern fields");
    for (size_t i = 0; i < len; ++i) {
        const PbcField* f = pat->fields[i].field;
        const auto* list = box->reader->Values(f);
        char c = fmt[i];
        if (std::isupper(static_cast<unsigned char>(c))) {
            char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // An absent repeated field gives an empty table, not nil.
            lua_createtable(L, list ? static_cast<int>(list->size()) : 0, 0);
            for (size_t e = 0; list && e < list->size(); ++e) {
                PushOne(L, f, &(*list)[e], lc, data, nullptr);
                lua_rawseti(L, -2, static_cast<int>(e + 1));
            }
        } else {
            // Values does not return an empty list, so back() has an element to give.
            PushOne(L, f, list ? &list->back() : nullptr, c, data, nullptr);
        }
    }
    // The results are the top len values; the box lies below them and is collected later.
    return static_cast<int>(len);
}

}  // namespace hall::luamods
