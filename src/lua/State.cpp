/*
 * Owns the Lua VM, keeps the records of the bound classes and runs every chunk or call under a
 * handler that adds a traceback. The VM pointer sits in a VmCore shared with the references handed
 * out, and closing clears it there, so they can tell that the VM is gone. Class records are made
 * by EnsureClass, then named and linked to their bases, and stay until the VM has closed. Lua
 * errors become a LuaError through PopError.
 */
#include "lua/State.h"

#include <lua.hpp>

#include <cstdint>

#include "engine/Log.h"
#include "lua/Call.h"
#include "lua/Registry.h"
#include "lua/StackGuard.h"

namespace hall::lua {

namespace {
// Registry key of the State pointer that From reads back.
const char* const kStateKey = "hall.state";

// The message handler of every protected call: the error text and a traceback, as a pair.
int MessageHandler(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) {
        lua_pushvalue(L, 1);
    } else if (!luaL_callmeta(L, 1, "__tostring") || !lua_isstring(L, -1)) {
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // Level 1 leaves this handler out of the traceback.
    luaL_traceback(L, L, nullptr, 1);
    lua_createtable(L, 2, 0);
    // Moves the pair table below text and traceback, so that each lua_rawseti finds its value on
    // top: first the traceback as 2, then the text as 1.
    lua_insert(L, -3);
    lua_rawseti(L, -3, 2);
    lua_rawseti(L, -2, 1);
    return 1;
}
}  // namespace

State::State() : m_core(std::make_shared<VmCore>()) {
    lua_State* L = luaL_newstate();
    if (!L) throw std::runtime_error("cannot create the Lua VM");
    m_core->L = L;
    m_core->state = this;
    luaL_openlibs(L);
    StackGuard guard(L, "State");
    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, kStateKey);
    // One native object is one Lua value while Lua holds it: handles are cached weakly.
    lua_newtable(L);
    // This second table becomes the metatable of the first; mode "v" lets the collector drop
    // cached handles nobody else uses.
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    m_handleCache = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, MessageHandler);
    m_traceback = luaL_ref(L, LUA_REGISTRYINDEX);
}

State::~State() {
    // Unlike Close, the destructor cannot wait for the call to finish, so it reports the problem
    // and closes anyway.
    if (m_core->depth > 0) engine::PlatformLog::Error("Lua VM destroyed while a call into it is running");
    CloseNow();
}

// Works from a coroutine's lua_State too, as coroutines share the registry. Without the entry the
// result is null.
State* State::From(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kStateKey);
    auto* state = static_cast<State*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return state;
}

void State::Close() {
    // The lambda captures this, so the State has to exist when it runs.
    m_core->RunWhenIdle([this] { CloseNow(); });
}

void State::CloseNow() {
    lua_State* L = m_core->L;
    // Makes a second close harmless, such as Close followed by the destructor.
    if (!L) return;
    // References become inert before the finalisers run.
    m_core->L = nullptr;
    // Handles point to their ClassInfo, so the records outlive the finalisers run here. The two
    // lookup maps hold plain pointers into m_classes and are cleared before it.
    lua_close(L);
    m_paths.clear();
    m_classesByName.clear();
    m_classesByType.clear();
    m_classes.clear();
}

void State::OpenBindings() {
    RegisterEngineClasses();
    RegisterApplicationClasses();
    RegisterValueTypes();
    Registry::RunAll(*this);
}

ClassInfo& State::EnsureClass(int key, const std::type_info& type, bool isEngine,
                              void* (*fromObject)(engine::Object*), void* (*castObject)(engine::Object*),
                              engine::Object* (*toObject)(void*)) {
    // Key 5 in an empty vector makes six slots, five of them still null. Records are held by
    // pointer, so growing does not move those already handed out.
    if (key >= static_cast<int>(m_classes.size())) m_classes.resize(key + 1);
    // A later call for the same key returns the first record and ignores the other arguments.
    if (m_classes[key]) return *m_classes[key];
    auto info = std::make_unique<ClassInfo>();
    info->typeKey = key;
    info->type = type;
    info->isEngine = isEngine;
    info->fromObject = fromObject;
    info->castObject = castObject;
    info->toObject = toObject;
    // The record is stored only after its tables exist, so an exception here leaves the slot
    // empty.
    detail::CreateClassTables(L(), *info);
    m_classes[key] = std::move(info);
    return *m_classes[key];
}

void State::NameClass(ClassInfo& info, const std::string& name) {
    if (info.name != name) {
        // A renamed class can no longer be found under its former name.
        if (!info.name.empty()) m_classesByName.erase(info.name);
        info.name = name;
    }
    // The folder is set by the first naming and kept on later ones.
    if (info.folder.empty()) info.folder = m_folder;
    m_classesByName[name] = &info;
    m_classesByType[info.type] = &info;
    detail::PublishClass(L(), info);
}

void State::LinkBase(ClassInfo& info, ClassInfo& base, void* (*toBase)(void*)) {
    info.base = &base;
    // The base part may lie at another address than the derived object, hence a conversion
    // function and not just the link.
    info.toBase = toBase;
    detail::LinkClassTables(L(), info, base);
}

ClassInfo* State::FindClass(const std::string& name) const {
    auto it = m_classesByName.find(name);
    return it == m_classesByName.end() ? nullptr : it->second;
}

const ClassInfo* State::ClassOfTable(const TableRef& table) const {
    lua_State* L = m_core->L;
    if (!L || !table) return nullptr;
    StackGuard guard(L, "ClassOfTable");
    table.Push(L);
    const ClassInfo* found = nullptr;
    for (const auto& [name, info] : m_classesByName) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, info->classTable);
        // Compares identity and ignores __eq. The class table is at -1, the one asked about at -2.
        bool same = lua_rawequal(L, -1, -2);
        lua_pop(L, 1);
        if (same) {
            found = info;
            break;
        }
    }
    lua_pop(L, 1);
    return found;
}

ClassInfo* State::ClassByKey(int typeKey) const {
    // Key 0 counts as no class.
    if (typeKey <= 0 || typeKey >= static_cast<int>(m_classes.size())) return nullptr;
    return m_classes[typeKey].get();
}

ClassInfo* State::ClassForDynamicType(const std::type_info& type) const {
    // Only the exact type matches; an unregistered subclass gives null, not its base.
    auto it = m_classesByType.find(type);
    return it == m_classesByType.end() ? nullptr : it->second;
}

bool State::PushClassTable(lua_State* L, const std::string& name) const {
    ClassInfo* info = FindClass(name);
    // Nothing is pushed on failure, so the caller pops only after true.
    if (!info) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->classTable);
    return true;
}

void State::SetGlobal(const std::string& name, const Value& value) {
    if (!IsOpen()) return;
    lua_State* L = m_core->L;
    StackGuard guard(L, "State::SetGlobal");
    value.Push(*this, L);
    lua_setfield(L, LUA_GLOBALSINDEX, name.c_str());
}

Value State::GetGlobal(const std::string& name) {
    if (!IsOpen()) return {};
    lua_State* L = m_core->L;
    StackGuard guard(L, "State::GetGlobal");
    lua_pushlstring(L, name.data(), name.size());
    // A raw read, so an __index on the globals table is not consulted.
    lua_rawget(L, LUA_GLOBALSINDEX);
    Value v = Value::FromStack(*this, L, -1);
    lua_pop(L, 1);
    return v;
}

std::vector<Value> State::DoBuffer(std::string_view bytes, const std::string& chunkName) {
    if (!IsOpen()) throw LuaError("the Lua VM is closed", "");
    VmEntry entry(m_core);
    lua_State* L = m_core->L;
    // The top is taken before the chunk is loaded, so it lies below everything this function
    // leaves on the stack.
    detail::TopRestore restore{L, lua_gettop(L)};
    // Source text only: precompiled chunks are not verified by the VM.
    if (luaL_loadbufferx(L, bytes.data(), bytes.size(), chunkName.c_str(), "t") != 0) throw PopError(L);
    int count = PCall(L, 0);
    std::vector<Value> results;
    results.reserve(count);
    // Three results are read at -3, -2 and -1, which gives them in order. FromStack must keep the
    // stack height for these indices to hold.
    for (int i = count; i > 0; --i)
        results.push_back(Value::FromStack(*this, L, -i));
    return results;
}

int State::PushHandler(lua_State* L) const {
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_traceback);
    // The index is meant for PCallAt; the function and its arguments go above it.
    return lua_gettop(L);
}

int State::PCallAt(lua_State* L, int handler, int argCount, int resultCount) {
    if (lua_pcall(L, argCount, resultCount, handler) != 0) {
        LuaError error = PopError(L);
        // Removes the handler as well, whereas after success it stays below the results. With the
        // handler at 4 and two results, the top is 6 and the count 2.
        lua_settop(L, handler - 1);
        throw error;
    }
    return lua_gettop(L) - handler;
}

int State::PCall(lua_State* L, int argCount, int resultCount) {
    // The function's slot. With top 5 and two arguments it is 3: the handler goes in there and the
    // function moves to 4. Once the handler is removed, two results sit at 3 and 4, and 4 - 3 + 1
    // gives 2.
    int base = lua_gettop(L) - argCount;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_traceback);
    lua_insert(L, base);
    int status = lua_pcall(L, argCount, resultCount, base);
    if (status != 0) {
        LuaError error = PopError(L);
        lua_remove(L, base);
        throw error;
    }
    lua_remove(L, base);
    return lua_gettop(L) - base + 1;
}

// Expects the error on top and pops it. A table is taken as the pair from MessageHandler; errors
// that bypass that handler, such as a failed load, arrive as a plain string without traceback.
LuaError State::PopError(lua_State* L) {
    std::string message;
    std::string traceback;
    auto text = [L](int index) {
        // Copies the text, as Lua may free it once it is popped.
        size_t n = 0;
        const char* p = lua_tolstring(L, index, &n);
        return p ? std::string(p, n) : std::string();
    };
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 1);
        message = text(-1);
        lua_rawgeti(L, -2, 2);
        traceback = text(-1);
        lua_pop(L, 2);
    } else if (lua_isstring(L, -1)) {
        message = text(-1);
    } else {
        message = std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
    }
    lua_pop(L, 1);
    return LuaError(message, traceback);
}

namespace {
int CollectProtected(lua_State* L) {
    // lua_cpcall passes one pointer, so the collector option travels inside it as an integer.
    lua_gc(L, static_cast<int>(reinterpret_cast<intptr_t>(lua_touserdata(L, 1))), 0);
    return 0;
}

void CollectGarbage(const std::shared_ptr<VmCore>& core, int what) {
    if (!core->IsOpen()) return;
    VmEntry entry(core);
    lua_State* L = core->L;
    // Finalisers may raise errors during collection; outside a protected call that would end the
    // process.
    if (lua_cpcall(L, CollectProtected, reinterpret_cast<void*>(static_cast<intptr_t>(what))) != 0)
        throw State::PopError(L);
}
}  // namespace

void State::FullGC() {
    CollectGarbage(m_core, LUA_GCCOLLECT);
}

void State::GCStep() {
    // Advances the collector by one increment, not a whole cycle as FullGC does.
    CollectGarbage(m_core, LUA_GCSTEP);
}

}  // namespace hall::lua
