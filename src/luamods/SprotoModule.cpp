// The sproto.core functions. Schemas and types are light userdata, as scripts expect; every
// pointer that comes back from Lua is checked against the live set before it is used.

#include <cstdio>
#include <mutex>
#include <unordered_set>

#include "luamods/ByteBuffer.h"
#include "luamods/SerializationModules.h"
#include "luamods/SprotoCodec.h"
#include "luamods/SprotoPack.h"
#include "luamods/SprotoSchema.h"

namespace hall::luamods {

namespace {

// SlotArg accepts indices from 0 to one less than this, so 0 to 15.
constexpr int kGlobalSlots = 16;

// Schemas may be shared between VMs through saveproto/loadproto, hence process-wide.
std::mutex g_liveMutex;
// Holds the address of each registered schema and of the types inside it, so a type handle goes
// stale together with its schema. Guarded by g_liveMutex, as are the slots below.
std::unordered_set<const void*> g_live;  // Sproto* and SprotoType* still valid
const Sproto* g_slots[kGlobalSlots];

// Registers the addresses of the elements of sp->types, so that vector must not grow or be
// reassigned after this call.
void AddLive(const Sproto* sp) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_live.insert(sp);
    for (const SprotoType& t : sp->types)
        g_live.insert(&t);
}

// The erase doubles as the membership test and comes before sp->types is read, so a handle that
// was already deleted returns false without being dereferenced.
bool RemoveLive(const Sproto* sp) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    if (g_live.erase(sp) == 0) return false;
    for (const SprotoType& t : sp->types)
        g_live.erase(&t);
    // Slots are cleared under the same lock as the erase, so once this returns LoadProto finds
    // null there instead of a stale pointer.
    for (auto& slot : g_slots) {
        if (slot == sp) slot = nullptr;
    }
    return true;
}

bool IsLive(const void* p) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return g_live.count(p) != 0;
}

}  // namespace

// Sits outside the unnamed namespaces because SprotoCodec.h declares it for other translation
// units, which cannot reach IsLive.
bool SprotoTypeIsLive(const SprotoType* t) {
    return IsLive(t);
}

namespace {

const Sproto* CheckSproto(lua_State* L, int arg) {
    const void* p = lua_touserdata(L, arg);
    if (p == nullptr || !IsLive(p)) luaL_argerror(L, arg, "Need a sproto object");
    return static_cast<const Sproto*>(p);
}

// Null light userdata (or nil) stands for "no type"; returns null then.
const SprotoType* TestType(lua_State* L, int arg) {
    // An explicit nil is accepted, but a missing argument does not count as nil for lua_isnil and
    // ends in the error below.
    if (lua_isnil(L, arg)) return nullptr;
    if (!lua_islightuserdata(L, arg)) luaL_argerror(L, arg, "Need a sproto_type object");
    const void* p = lua_touserdata(L, arg);
    if (p == nullptr) return nullptr;
    if (!IsLive(p)) luaL_argerror(L, arg, "Need a sproto_type object");
    return static_cast<const SprotoType*>(p);
}

void PushType(lua_State* L, const SprotoType* t) {
    if (t)
        lua_pushlightuserdata(L, const_cast<SprotoType*>(t));
    else
        lua_pushnil(L);
}

// LoadSproto returns an owning raw pointer and Lua receives a light userdata, which has no
// finalizer, so the schema lives until deleteproto is called. Malformed input yields no return
// value instead of an error.
int NewProto(lua_State* L) {
    size_t len;
    const char* bin = luaL_checklstring(L, 1, &len);
    Sproto* sp = LoadSproto(bin, len);
    if (sp == nullptr) return 0;
    AddLive(sp);
    lua_pushlightuserdata(L, sp);
    return 1;
}

int DeleteProto(lua_State* L) {
    const void* p = lua_touserdata(L, 1);
    // The handle is unregistered before the delete, so IsLive stops accepting the schema and its
    // types before their memory goes away.
    if (p == nullptr || !RemoveLive(static_cast<const Sproto*>(p)))
        return luaL_argerror(L, 1, "Need a sproto object");
    delete static_cast<const Sproto*>(p);
    return 0;
}

int DumpProto(lua_State* L) {
    const Sproto* sp = CheckSproto(L, 1);
    // Indexed by the field's kind, which ParseField limits to 0..3 for built-in types; a struct
    // field takes its name from its type instead.
    static const char* const kinds[] = {"integer", "boolean", "string", "double"};
    std::printf("=== %d types ===\n", static_cast<int>(sp->types.size()));
    for (const SprotoType& t : sp->types) {
        std::printf("%s\n", t.name.c_str());
        for (const SprotoField& f : t.fields) {
            const char* kind = f.kind == kSpStruct ? f.type->name.c_str() : kinds[f.kind];
            // An array of integers named price with tag 3 and two decimals prints as price (3)
            // *integer(2).
            std::printf("\t%s (%d) %s%s", f.name.c_str(), f.tag, f.array ? "*" : "", kind);
            if (f.decimal) std::printf("(%d)", f.decimal);
            if (f.keyField) std::printf("(%s)", f.keyField->name.c_str());
            std::printf("\n");
        }
    }
    std::printf("=== %d protocol ===\n", static_cast<int>(sp->protocols.size()));
    for (const SprotoProtocol& p : sp->protocols) {
        std::printf("\t%s (%d) request:%s response:%s\n", p.name.c_str(), p.tag,
                    p.request ? p.request->name.c_str() : "(null)",
                    p.response ? p.response->name.c_str() : (p.confirm ? "nil" : "(null)"));
    }
    std::fflush(stdout);
    return 0;
}

int QueryType(lua_State* L) {
    const Sproto* sp = CheckSproto(L, 1);
    const SprotoType* t = sp->TypeByName(luaL_checkstring(L, 2));
    if (t == nullptr) return 0;
    PushType(L, t);
    return 1;
}

int Encode(lua_State* L) {
    const SprotoType* t = TestType(L, 1);
    if (t == nullptr) {
        luaL_argcheck(L, lua_isnoneornil(L, 2), 2, "Need nil for a null type");
        lua_pushliteral(L, "");
        return 1;
    }
    luaL_checktype(L, 2, LUA_TTABLE);
    // Dropping extra arguments leaves the table at index 2 with nothing above it before the buffer
    // is pushed.
    lua_settop(L, 2);
    ByteBuffer* b = PushByteBuffer(L);
    SprotoEncode(L, t, 2, b);
    lua_pushlstring(L, b->data, b->size);
    return 1;
}

// The data argument as a string or as (pointer, size); returns the index after it.
int DataArg(lua_State* L, int arg, const char** data, size_t* size) {
    // lua_type is used rather than lua_isstring so that a number is not taken for its decimal
    // text.
    if (lua_type(L, arg) == LUA_TSTRING) {
        *data = lua_tolstring(L, arg, size);
        return arg + 1;
    }
    // Only a light userdata: a pointer handed out by native code, with its size. A full
    // userdata has a size of its own that a caller's number could overrun.
    if (lua_islightuserdata(L, arg)) {
        lua_Integer n = luaL_checkinteger(L, arg + 1);
        luaL_argcheck(L, n >= 0, arg + 1, "size must not be negative");
        *data = static_cast<const char*>(lua_touserdata(L, arg));
        // A null pointer passes only with size 0, and is then swapped for a non-null one so
        // callers need no null case.
        luaL_argcheck(L, *data != nullptr || n == 0, arg, "null pointer");
        if (*data == nullptr) *data = "";
        *size = static_cast<size_t>(n);
        return arg + 2;
    }
    luaL_argerror(L, arg, "Need a string or userdata");
    return 0;
}

// The destination table is optional and follows the data: argument 3 after a string, argument 4
// after a pointer and size. Both branches leave the table on the stack top, where SprotoDecode
// expects it, and keep the data argument below it, so a string stays referenced while its bytes
// are read. The results are that table and the number of bytes consumed.
int Decode(lua_State* L) {
    const SprotoType* t = TestType(L, 1);
    if (t == nullptr) return 0;
    const char* data = nullptr;
    size_t size = 0;
    int next = DataArg(L, 2, &data, &size);
    if (lua_istable(L, next)) {
        lua_settop(L, next);
    } else {
        lua_settop(L, next - 1);
        lua_newtable(L);
    }
    long used = SprotoDecode(L, t, data, size);
    if (used < 0) return luaL_error(L, "decode error");
    lua_pushinteger(L, used);
    return 2;
}

int Pack(lua_State* L) {
    const char* data = nullptr;
    size_t size = 0;
    DataArg(L, 1, &data, &size);
    if (size > kSprotoMaxSize * 4)
        return luaL_error(L, "object is too large (>%d)", static_cast<int>(kSprotoMaxSize * 4));
    // The scratch memory is a userdata, so the collector reclaims it even if lua_pushlstring
    // raises an out-of-memory error.
    char* out = static_cast<char*>(lua_newuserdata(L, SprotoPackBound(size)));
    size_t n = SprotoPack(data, size, out);
    lua_pushlstring(L, out, n);
    return 1;
}

int Unpack(lua_State* L) {
    const char* data = nullptr;
    size_t size = 0;
    DataArg(L, 1, &data, &size);
    // The first pass writes nothing: it validates the stream and measures it, so the second can
    // fill the allocation without its result being tested. The extra byte keeps the request above
    // zero when n is 0.
    long n = SprotoUnpack(data, size, nullptr);
    if (n < 0) return luaL_error(L, "Invalid unpack stream");
    char* out = static_cast<char*>(lua_newuserdata(L, static_cast<size_t>(n) + 1));
    SprotoUnpack(data, size, out);
    lua_pushlstring(L, out, static_cast<size_t>(n));
    return 1;
}

int Protocol(lua_State* L) {
    const Sproto* sp = CheckSproto(L, 1);
    const SprotoProtocol* p;
    // The argument's actual type picks the direction: a number is looked up as a tag and returns
    // the name, a string is looked up as a name and returns the tag. The string "12" is therefore
    // a name.
    if (lua_type(L, 2) == LUA_TNUMBER) {
        p = sp->ProtocolByTag(static_cast<int>(lua_tointeger(L, 2)));
        if (p == nullptr) return 0;
        lua_pushstring(L, p->name.c_str());
    } else {
        p = sp->ProtocolByName(luaL_checkstring(L, 2));
        if (p == nullptr) return 0;
        lua_pushinteger(L, p->tag);
    }
    PushType(L, p->request);
    // A null light userdata marks a protocol that is confirmed without a response type, nil one
    // that has neither. TestType turns both into a null type, so only the script can tell them
    // apart.
    if (p->response)
        PushType(L, p->response);
    else if (p->confirm)
        lua_pushlightuserdata(L, nullptr);
    else
        lua_pushnil(L);
    return 3;
}

int SlotArg(lua_State* L, int arg) {
    lua_Integer i = luaL_optinteger(L, arg, 0);
    if (i < 0 || i >= kGlobalSlots) luaL_error(L, "Invalid global slot index %d", static_cast<int>(i));
    return static_cast<int>(i);
}

int SaveProto(lua_State* L) {
    const Sproto* sp = CheckSproto(L, 1);
    int slot = SlotArg(L, 2);
    // Both argument checks come before the lock: a Lua error may leave by longjmp, which would
    // skip the lock_guard's destructor and keep the mutex held.
    std::lock_guard<std::mutex> lock(g_liveMutex);
    // The slot only borrows the schema; overwriting an entry frees nothing.
    g_slots[slot] = sp;
    return 0;
}

int LoadProto(lua_State* L) {
    int slot = SlotArg(L, 1);
    const Sproto* sp;
    {
        // The inner block releases the mutex before luaL_error can leave the function.
        std::lock_guard<std::mutex> lock(g_liveMutex);
        sp = g_slots[slot];
    }
    if (sp == nullptr) return luaL_error(L, "nil sproto at index %d", slot);
    lua_pushlightuserdata(L, const_cast<Sproto*>(sp));
    return 1;
}

int Default(lua_State* L) {
    const SprotoType* t = TestType(L, 1);
    if (t == nullptr) return 0;
    SprotoPushDefault(L, t);
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"newproto", NewProto}, {"deleteproto", DeleteProto}, {"dumpproto", DumpProto}, {"querytype", QueryType},
    {"encode", Encode},     {"decode", Decode},           {"pack", Pack},           {"unpack", Unpack},
    {"protocol", Protocol}, {"saveproto", SaveProto},     {"loadproto", LoadProto}, {"default", Default},
    {nullptr, nullptr},
};

}  // namespace

}  // namespace hall::luamods

extern "C" int luaopen_sproto_core(lua_State* L) {
    lua_createtable(L, 0, 12);
    // With a null name, luaL_register fills the table already on the stack top.
    luaL_register(L, nullptr, hall::luamods::kFunctions);
    return 1;
}
