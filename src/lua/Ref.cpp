/*
 * Keeps Lua values alive from C++ by storing them in the VM's registry, and calls functions or
 * accesses tables through those references. Copies of a Ref share an Anchor, which owns the
 * registry slot and holds the VmCore; a null L in that core marks a closed VM. Each operation
 * checks validity first, pushes the value, works on the stack and restores its height.
 */
#include "lua/Ref.h"

#include <lua.hpp>

#include "lua/State.h"
#include "lua/Value.h"

namespace hall::lua {

namespace {
// Restores L's stack top when the scope ends, however it ends.
struct TopRestore {
    lua_State* L;
    int top;
    ~TopRestore() {
        // Only ever shrinks the stack: lua_settop with a higher top would fill it with nils.
        if (lua_gettop(L) > top) lua_settop(L, top);
    }
};
}  // namespace

Ref::Anchor::~Anchor() {
    Release();
}

void Ref::Anchor::Release() {
    // With the VM closed there is no slot left to free, so the number is merely forgotten.
    if (ref != LUA_NOREF && ref != LUA_REFNIL && vm && vm->L) luaL_unref(vm->L, LUA_REGISTRYINDEX, ref);
    // Makes a second Release, such as the destructor's, do nothing. Otherwise it could free a slot
    // that luaL_ref has since given to another value.
    ref = LUA_NOREF;
}

Ref::Ref(const std::shared_ptr<VmCore>& vm, lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return;
    // luaL_ref pops what it stores, so it gets a copy and the caller's stack stays as it was.
    lua_pushvalue(L, index);
    m_anchor = std::make_shared<Anchor>();
    m_anchor->vm = vm;
    m_anchor->ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

bool Ref::IsValid() const {
    return m_anchor && m_anchor->ref != LUA_NOREF && m_anchor->ref != LUA_REFNIL && m_anchor->vm &&
           m_anchor->vm->L;
}

void Ref::Release() {
    if (m_anchor) m_anchor->Release();
}

bool Ref::Push(lua_State* L) const {
    if (!IsValid()) {
        lua_pushnil(L);
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_anchor->ref);
    return true;
}

int Ref::Type() const {
    if (!IsValid()) return LUA_TNIL;
    lua_State* L = m_anchor->vm->L;
    Push(L);
    int type = lua_type(L, -1);
    lua_pop(L, 1);
    return type;
}

bool Ref::SameValue(const Ref& other) const {
    if (!IsValid() || !other.IsValid()) return false;
    // Copies of one reference need no stack work. Values from different VMs are never equal and
    // could not be compared on one stack.
    if (m_anchor == other.m_anchor) return true;
    if (m_anchor->vm != other.m_anchor->vm) return false;
    lua_State* L = m_anchor->vm->L;
    Push(L);
    other.Push(L);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

const std::shared_ptr<VmCore>& Ref::Vm() const {
    // Gives the returned reference something to refer to when there is no anchor.
    static const std::shared_ptr<VmCore> none;
    return m_anchor ? m_anchor->vm : none;
}

FunctionRef::FunctionRef(const std::shared_ptr<VmCore>& vm, lua_State* L, int index) : Ref(vm, L, index) {}

std::vector<Value> FunctionRef::Call(const std::vector<Value>& args) const {
    std::vector<Value> results;
    Call(args, results);
    return results;
}

bool FunctionRef::Call(const std::vector<Value>& args, std::vector<Value>& results) const {
    results.clear();
    if (!IsValid()) return false;
    // The entry holds the core for the call; `vm` is not read once the function runs.
    const std::shared_ptr<VmCore>& vm = m_anchor->vm;
    VmEntry entry(vm);
    State& state = *vm->state;
    lua_State* L = vm->L;
    // Declared after `entry`, so it is destroyed first: the stack is restored while the entry
    // still holds the core, also when an error is thrown.
    TopRestore restore{L, lua_gettop(L)};
    // The handler, the function and the arguments need args.size() + 2 slots, and one is spare:
    // two arguments ask for 5.
    luaL_checkstack(L, static_cast<int>(args.size()) + 3, "too many arguments");
    // The handler goes below the function first, so that nothing is moved on the stack.
    int handler = state.PushHandler(L);
    Push(L);
    for (const Value& arg : args)
        arg.Push(state, L);
    int count = state.PCallAt(L, handler, static_cast<int>(args.size()), LUA_MULTRET);
    results.reserve(static_cast<size_t>(count));
    // Results lie on top of the stack with the last at -1, so counting down keeps their order:
    // three are read at -3, -2, -1.
    for (int i = count; i > 0; --i)
        results.push_back(Value::FromStack(state, L, -i));
    // True means the call took place, even if it returned no values.
    return true;
}

TableRef::TableRef(const std::shared_ptr<VmCore>& vm, lua_State* L, int index) : Ref(vm, L, index) {}

TableRef TableRef::Create(const std::shared_ptr<VmCore>& vm) {
    if (!vm || !vm->L) return {};
    lua_State* L = vm->L;
    lua_newtable(L);
    TableRef table(vm, L, -1);
    // The reference has anchored its own copy, so the table can leave the stack.
    lua_pop(L, 1);
    return table;
}

Value TableRef::Get(const std::string& key) const {
    if (!IsValid()) return {};
    lua_State* L = m_anchor->vm->L;
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    Value v = Value::FromStack(*m_anchor->vm->state, L, -1);
    // Removes both the value and the table pushed for the read.
    lua_pop(L, 2);
    return v;
}

Value TableRef::Get(int index) const {
    if (!IsValid()) return {};
    lua_State* L = m_anchor->vm->L;
    Push(L);
    lua_rawgeti(L, -1, index);
    Value v = Value::FromStack(*m_anchor->vm->state, L, -1);
    lua_pop(L, 2);
    return v;
}

void TableRef::Set(const std::string& key, const Value& value) const {
    if (!IsValid()) return;
    lua_State* L = m_anchor->vm->L;
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    value.Push(*m_anchor->vm->state, L);
    // The table is at -3, below key and value; rawset pops those two, leaving only the table for
    // the final pop.
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void TableRef::Set(int index, const Value& value) const {
    if (!IsValid()) return;
    lua_State* L = m_anchor->vm->L;
    Push(L);
    value.Push(*m_anchor->vm->state, L);
    lua_rawseti(L, -2, index);
    lua_pop(L, 1);
}

int TableRef::Length() const {
    if (!IsValid()) return 0;
    lua_State* L = m_anchor->vm->L;
    Push(L);
    int n = static_cast<int>(lua_objlen(L, -1));
    lua_pop(L, 1);
    return n;
}

}  // namespace hall::lua
