#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <type_traits>

#include "lua/ClassInfo.h"
#include "lua/Overload.h"
#include "lua/StackGuard.h"
#include "lua/State.h"

namespace hall::lua {

namespace detail {
// Adds overloads under `name` to one of a class's tables (creating the Lua function the first
// time); returns the function.
BoundFunction* AddBound(State& state, ClassInfo& info, int table, const char* name, bool method,
                        std::vector<std::unique_ptr<OverloadBase>> overloads);
void SetRawStatic(State& state, ClassInfo& info, const char* name, lua_CFunction function);
// Makes the class callable (Class(...)) through its "New" function.
void SetConstructorCall(State& state, ClassInfo& info);
}  // namespace detail

// Registers the members of one class. Methods, getters and setters take `self` first (a
// member function pointer, or a function or lambda whose first parameter is T& / T*).
// Registering a name again adds overloads, chosen by argument count and type in the order
// given.
template <class T>
class ClassBuilder {
  public:
    ClassBuilder(State& state, ClassInfo& info) : m_state(state), m_info(info) {}

    template <class... F>
    ClassBuilder& Method(const char* name, F... overloads) {
        detail::AddBound(m_state, m_info, m_info.methods, name, true, List(std::move(overloads)...));
        return *this;
    }
    template <class... F>
    ClassBuilder& Static(const char* name, F... overloads) {
        detail::AddBound(m_state, m_info, m_info.statics, name, false, List(std::move(overloads)...));
        return *this;
    }
    // A plain Lua C function; it must not raise while C++ objects are alive in it.
    ClassBuilder& RawStatic(const char* name, lua_CFunction function) {
        detail::SetRawStatic(m_state, m_info, name, function);
        return *this;
    }

    template <class G>
    ClassBuilder& Property(const char* name, G getter) {
        detail::AddBound(m_state, m_info, m_info.getters, name, true, List(std::move(getter)));
        return *this;
    }
    template <class G, class S>
    ClassBuilder& Property(const char* name, G getter, S setter) {
        Property(name, std::move(getter));
        detail::AddBound(m_state, m_info, m_info.setters, name, true, List(std::move(setter)));
        return *this;
    }
    template <class C, class M>
    ClassBuilder& Field(const char* name, M C::*member) {
        return Property(
            name, [member](T& self) -> M { return self.*member; },
            [member](T& self, M value) { self.*member = std::move(value); });
    }
    template <class C, class M>
    ClassBuilder& ReadOnlyField(const char* name, M C::*member) {
        return Property(name, [member](T& self) -> M { return self.*member; });
    }

    template <class G>
    ClassBuilder& StaticProperty(const char* name, G getter) {
        detail::AddBound(m_state, m_info, m_info.staticGetters, name, false, List(std::move(getter)));
        return *this;
    }
    template <class G, class S>
    ClassBuilder& StaticProperty(const char* name, G getter, S setter) {
        StaticProperty(name, std::move(getter));
        detail::AddBound(m_state, m_info, m_info.staticSetters, name, false, List(std::move(setter)));
        return *this;
    }
    template <class V>
    ClassBuilder& StaticField(const char* name, V* variable) {
        return StaticProperty(
            name, [variable]() -> V { return *variable; },
            [variable](V value) { *variable = std::move(value); });
    }
    template <class V>
    ClassBuilder& StaticConstant(const char* name, V value) {
        return StaticProperty(name, [value]() -> V { return value; });
    }

    // Lua constructs the object (Lua owns it): Class(...) and Class.New(...).
    template <class... A>
    ClassBuilder& Constructor() {
        static_assert(!detail::kIsEngineObject<T>, "engine objects are created by the engine; use Factory");
        return Factory([](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
    }
    // A function creating the object (a shared_ptr for shell objects, a pointer for engine
    // objects), callable as Class(...) and Class.New(...).
    template <class... F>
    ClassBuilder& Factory(F... factories) {
        Static("New", std::move(factories)...);
        detail::SetConstructorCall(m_state, m_info);
        return *this;
    }

    ClassInfo& Info() { return m_info; }

  private:
    template <class... F>
    static std::vector<std::unique_ptr<OverloadBase>> List(F... fs) {
        std::vector<std::unique_ptr<OverloadBase>> out;
        (out.push_back(detail::MakeOverload(std::move(fs))), ...);
        return out;
    }

    State& m_state;
    ClassInfo& m_info;
};

template <class T, class Base>
ClassBuilder<T> State::Class(const std::string& name) {
    ClassInfo& info = ClassOf<T>();
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
        ClassInfo& base = ClassOf<Base>();
        if (info.base != &base)
            LinkBase(info, base, [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); });
    }
    NameClass(info, name);
    return ClassBuilder<T>(*this, info);
}

}  // namespace hall::lua
