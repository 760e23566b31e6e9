#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Object.h"
#include "lua/BoundFunction.h"

struct lua_State;

namespace hall::lua {

// What a VM knows of one C++ class: its Lua name, its base, how to cast its pointers, and its
// Lua tables (all anchored in the registry). A class used before it is registered (as a base
// or an argument type) exists as a nameless placeholder whose tables fill in later.
// One Lua-visible member as the reference lists it.
struct MemberInfo {
    enum class Kind { Constructor, Method, Static, Property, StaticProperty, Constant, RawStatic };
    std::string name;
    Kind kind = Kind::Method;
    bool settable = false;
    std::string doc;
    std::string value;                        // a constant's value, as Lua source
    const BoundFunction* function = nullptr;  // the function or the getter (none for RawStatic)
    const BoundFunction* setter = nullptr;
};

struct ClassInfo {
    std::string name;  // empty while a placeholder
    int typeKey = 0;
    std::type_index type = typeid(void);
    bool isEngine = false;  // derives from engine::Object
    ClassInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;                // this class's pointer -> the base's
    void* (*fromObject)(engine::Object*) = nullptr;  // exact downcast (dynamic type known)
    void* (*castObject)(engine::Object*) = nullptr;  // checked downcast
    engine::Object* (*toObject)(void*) = nullptr;

    // Registry references of the Lua tables.
    int metatable = -1;  // instance metatable
    int methods = -1;
    int getters = -1;
    int setters = -1;
    int classTable = -1;  // the global table named after the class
    int statics = -1;
    int staticGetters = -1;
    int staticSetters = -1;

    std::vector<std::unique_ptr<BoundFunction>> functions;

    // For the reference: the folder whose registration named the class, its description and
    // members in the order registered.
    std::string folder;
    std::string doc;
    std::vector<MemberInfo> members;

    const char* DisplayName() const { return name.empty() ? "object" : name.c_str(); }
    // Walks the base chain; the pointer cast to `target`, or nullptr when `target` is not this
    // class or one of its bases.
    void* CastTo(void* pointer, const ClassInfo* target) const;
    bool DerivesFrom(const ClassInfo* target) const;
};

namespace detail {
// Creates the Lua tables of a class and its metatables (the stack is left balanced).
void CreateClassTables(lua_State* L, ClassInfo& info);
// Chains the member tables of `info` to those of `base`.
void LinkClassTables(lua_State* L, ClassInfo& info, const ClassInfo& base);
// Publishes the class table as the global `name`.
void PublishClass(lua_State* L, ClassInfo& info);
}  // namespace detail

}  // namespace hall::lua
