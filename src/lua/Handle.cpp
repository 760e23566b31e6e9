/*
 * Turns C++ pointers into Lua userdata and back, for engine objects known by an id and for shared
 * objects held strongly or weakly. Pushing looks in a cache keyed by raw address and reuses the
 * handle found there if it still stands for the same object; otherwise a new handle takes over the
 * entry. Checking goes the other way: it recognises the handle, makes sure the object still exists
 * and casts the pointer to the class the caller wants. The metamethods at the end are installed by
 * CreateClassTables.
 */
#include "lua/Handle.h"

#include <lua.hpp>

#include <new>

#include "lua/ClassInfo.h"
#include "lua/LuaError.h"
#include "lua/Stack.h"
#include "lua/State.h"

namespace hall::lua::detail {

Handle* ToHandle(lua_State* L, int index) {
    // The size is compared before the magic is read, so a smaller userdata of another kind is not
    // read past its end.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Handle)) return nullptr;
    auto* h = static_cast<Handle*>(lua_touserdata(L, index));
    return h->magic == Handle::kMagic ? h : nullptr;
}

namespace {

// Looks `key` up in the handle cache; leaves the cache table below the found value (or nil).
Handle* CacheLookup(State& state, lua_State* L, void* key) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, state.HandleCacheRef());
    lua_pushlightuserdata(L, key);
    lua_rawget(L, -2);
    return ToHandle(L, -1);
}

// With the cache table at -2 and a stale value at -1: replaces the value by a new handle,
// stores it in the cache and leaves only the handle.
Handle* NewCachedHandle(lua_State* L, void* key, ClassInfo& cls) {
    lua_pop(L, 1);
    // Lua owns this memory and the C++ object is built in place, so HandleGc runs the destructor
    // and Lua frees the block.
    auto* h = new (lua_newuserdata(L, sizeof(Handle))) Handle();
    h->cls = &cls;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metatable);
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, key);
    lua_pushvalue(L, -2);
    // The stack is now cache, handle, key, handle, which puts the cache table at -4. The store
    // pops the key and the upper copy; the remove below then drops the cache and leaves the
    // handle.
    lua_rawset(L, -4);
    lua_remove(L, -2);
    return h;
}

// Compares control blocks, not addresses: two pointers share an owner when neither orders before
// the other. This also works once the weak side has expired.
bool SameOwner(const std::weak_ptr<void>& a, const std::shared_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void PushEngineObject(State& state, lua_State* L, engine::Object* object, ClassInfo& staticClass) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    Handle* cached = CacheLookup(state, L, object);
    // An address can be reused after an object dies, so a cache hit counts only if the id matches
    // too.
    if (cached && cached->kind == Handle::Kind::Engine && cached->id == object->Id()) {
        lua_remove(L, -2);
        return;
    }
    // The dynamic type is preferred, so a Camera passed as Component* still shows Camera's
    // members; the static class is the fallback.
    ClassInfo* cls = state.ClassForDynamicType(typeid(*object));
    if (!cls) cls = &staticClass;
    Handle* h = NewCachedHandle(L, object, *cls);
    h->kind = Handle::Kind::Engine;
    h->id = object->Id();
    h->ptr = cls->fromObject ? cls->fromObject(object) : object;
}

void PushSharedObject(State& state, lua_State* L, std::shared_ptr<void> object, void* raw, ClassInfo& cls) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    Handle* cached = CacheLookup(state, L, raw);
    if (cached && cached->kind != Handle::Kind::Engine && cached->ptr == raw) {
        // An equal address is not enough, since a new object may sit where a released one was; the
        // owner has to match as well.
        if (cached->kind == Handle::Kind::Strong && SameOwner(cached->strong, object)) {
            lua_remove(L, -2);
            return;
        }
        if (cached->kind == Handle::Kind::Weak && !cached->weak.expired() &&
            SameOwner(cached->weak, object)) {
            // Lua held it weakly so far; now it co-owns it.
            cached->kind = Handle::Kind::Strong;
            cached->strong = std::move(object);
            cached->weak.reset();
            lua_remove(L, -2);
            return;
        }
    }
    Handle* h = NewCachedHandle(L, raw, cls);
    h->kind = Handle::Kind::Strong;
    h->ptr = raw;
    h->strong = std::move(object);
}

void PushWeakObject(State& state, lua_State* L, std::weak_ptr<void> object, void* raw, ClassInfo& cls) {
    std::shared_ptr<void> locked = object.lock();
    if (!locked) {
        lua_pushnil(L);
        return;
    }
    Handle* cached = CacheLookup(state, L, raw);
    if (cached && cached->kind != Handle::Kind::Engine && cached->ptr == raw && cached->Live()) {
        // A strong handle is reused as it is, so pushing an object weakly does not take away the
        // co-ownership Lua already has.
        const std::weak_ptr<void> owner =
            cached->kind == Handle::Kind::Strong ? std::weak_ptr<void>(cached->strong) : cached->weak;
        if (SameOwner(owner, locked)) {
            lua_remove(L, -2);
            return;
        }
    }
    Handle* h = NewCachedHandle(L, raw, cls);
    h->kind = Handle::Kind::Weak;
    h->ptr = raw;
    h->weak = std::move(object);
}

namespace {
[[noreturn]] void Expected(lua_State* L, int index, const ClassInfo& target) {
    ThrowTypeError(L, index, target.DisplayName());
}
}  // namespace

void* CheckEngineObject(State&, lua_State* L, int index, ClassInfo& target, bool allowNil) {
    Handle* h = ToHandle(L, index);
    if (!h) {
        if (allowNil && lua_isnoneornil(L, index)) return nullptr;
        Expected(L, index, target);
    }
    if (h->kind != Handle::Kind::Engine) Expected(L, index, target);
    // The id is resolved before h->ptr is used, because that pointer dangles once the object is
    // destroyed.
    engine::Object* object = engine::Object::Resolve(h->id);
    if (!object)
        throw ArgError(
            index, std::string(target.DisplayName()) + " expected, got destroyed " + h->cls->DisplayName(),
            true);
    if (h->cls == &target) return h->ptr;
    if (void* p = h->cls->CastTo(h->ptr, &target)) return p;
    // The base chain only leads upwards. When the handle's class is not derived from the target,
    // the object itself is asked through the checked downcast.
    if (target.castObject)
        if (void* p = target.castObject(object)) return p;
    Expected(L, index, target);
}

// Follows the same rules as CheckEngineObject but answers false instead of throwing, also for a
// destroyed object.
bool IsEngineObject(State&, lua_State* L, int index, ClassInfo& target, bool allowNil) {
    if (lua_isnoneornil(L, index)) return allowNil;
    Handle* h = ToHandle(L, index);
    if (!h || h->kind != Handle::Kind::Engine) return false;
    engine::Object* object = engine::Object::Resolve(h->id);
    if (!object) return false;
    if (h->cls->DerivesFrom(&target)) return true;
    return target.castObject && target.castObject(object);
}

std::shared_ptr<void> CheckSharedObject(State&, lua_State* L, int index, ClassInfo& target, bool allowNil,
                                        void*& typed) {
    // Cleared first, so an allowed nil leaves both the result and typed null.
    typed = nullptr;
    if (lua_isnoneornil(L, index)) {
        if (allowNil) return nullptr;
        Expected(L, index, target);
    }
    Handle* h = ToHandle(L, index);
    if (!h || h->kind == Handle::Kind::Engine) Expected(L, index, target);
    // Locking a weak handle gives the caller a share in the object, so typed stays valid as long
    // as the returned owner is kept.
    std::shared_ptr<void> owner = h->kind == Handle::Kind::Strong ? h->strong : h->weak.lock();
    if (!owner)
        throw ArgError(index,
                       std::string(target.DisplayName()) + " expected, got released " + h->cls->DisplayName(),
                       true);
    typed = h->cls->CastTo(h->ptr, &target);
    if (!typed) Expected(L, index, target);
    return owner;
}

bool IsSharedObject(State&, lua_State* L, int index, ClassInfo& target, bool allowNil) {
    if (lua_isnoneornil(L, index)) return allowNil;
    Handle* h = ToHandle(L, index);
    return h && h->kind != Handle::Kind::Engine && h->Live() && h->cls->DerivesFrom(&target);
}

// Ends the Handle's lifetime, which gives up the share a strong handle holds; an engine object is
// not destroyed by this.
int HandleGc(lua_State* L) {
    if (Handle* h = ToHandle(L, 1)) {
        h->~Handle();
        h->magic = 0;
    }
    return 0;
}

int HandleToString(lua_State* L) {
    Handle* h = ToHandle(L, 1);
    if (!h) {
        lua_pushstring(L, "handle");
        return 1;
    }
    // Checked first because the name below is read from the object itself; a dead one prints only
    // its class and state.
    void* live = h->Live();
    if (!live) {
        lua_pushfstring(L, "%s: %s", h->cls->DisplayName(),
                        h->kind == Handle::Kind::Engine ? "destroyed" : "released");
    } else if (h->kind == Handle::Kind::Engine) {
        const std::string& name = h->cls->toObject(live)->GetName();
        lua_pushfstring(L, "%s: %s", h->cls->DisplayName(), name.c_str());
    } else {
        lua_pushfstring(L, "%s: %p", h->cls->DisplayName(), live);
    }
    return 1;
}

int HandleEq(lua_State* L) {
    Handle* a = ToHandle(L, 1);
    Handle* b = ToHandle(L, 2);
    // Two engine handles are compared by id, other pairs of handles by stored pointer, and a value
    // that is not a handle equals nothing.
    bool same = a && b && a->kind == Handle::Kind::Engine && b->kind == Handle::Kind::Engine ? a->id == b->id
                : a && b ? a->ptr == b->ptr
                         : false;
    lua_pushboolean(L, same ? 1 : 0);
    return 1;
}

}  // namespace hall::lua::detail
