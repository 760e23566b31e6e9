#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Object.h"

struct lua_State;

namespace hall::lua {

struct ClassInfo;
class State;

// The userdata behind every object handle Lua holds. Engine objects are referred to by id
// (with generation): a destroyed object resolves to nothing and every use is a Lua error.
// Shell objects are held strongly (Lua co-owns them) or weakly (their owner decides; use after
// the owner let go is a Lua error).
struct Handle {
    static constexpr uint32_t kMagic = 0x484C5548;
    enum class Kind : uint8_t { Engine, Strong, Weak };

    uint32_t magic = kMagic;
    Kind kind = Kind::Engine;
    ClassInfo* cls = nullptr;
    void* ptr = nullptr;  // typed as `cls`
    engine::ObjectId id;
    std::shared_ptr<void> strong;
    std::weak_ptr<void> weak;

    // The object, typed as `cls`, while it lives; nullptr when destroyed or let go.
    void* Live() const {
        switch (kind) {
            case Kind::Engine:
                return engine::Object::Resolve(id) ? ptr : nullptr;
            case Kind::Strong:
                return ptr;
            case Kind::Weak:
                return weak.expired() ? nullptr : ptr;
        }
        return nullptr;
    }
};

namespace detail {

// The handle at `index`, or nullptr when the value is not one of ours.
Handle* ToHandle(lua_State* L, int index);

void PushEngineObject(State& state, lua_State* L, engine::Object* object, ClassInfo& staticClass);
void PushSharedObject(State& state, lua_State* L, std::shared_ptr<void> object, void* raw, ClassInfo& cls);
void PushWeakObject(State& state, lua_State* L, std::weak_ptr<void> object, void* raw, ClassInfo& cls);

// Reads an engine object of class `target` (or derived) at `index`: nullptr for nil when
// `allowNil`, else raises ArgError.
void* CheckEngineObject(State& state, lua_State* L, int index, ClassInfo& target, bool allowNil);
bool IsEngineObject(State& state, lua_State* L, int index, ClassInfo& target, bool allowNil);
// Reads a shell object: the owning pointer (locked when held weakly) and the pointer typed as
// `target` in `typed`. Nil gives an empty pointer when `allowNil`, else raises ArgError.
std::shared_ptr<void> CheckSharedObject(State& state, lua_State* L, int index, ClassInfo& target,
                                        bool allowNil, void*& typed);
bool IsSharedObject(State& state, lua_State* L, int index, ClassInfo& target, bool allowNil);

// The metamethods of every instance metatable.
int HandleGc(lua_State* L);
int HandleToString(lua_State* L);
int HandleEq(lua_State* L);

}  // namespace detail

}  // namespace hall::lua
