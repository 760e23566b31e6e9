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
// The index of the member `name` of this kind (Constant and StaticProperty count as one),
// appended when new.
int NoteMember(ClassInfo& info, const char* name, MemberInfo::Kind kind);
std::string ConstantText(bool value);
std::string ConstantText(double value);
std::string ConstantText(const std::string& value);
template <class V>
std::string ConstantText(const V& value) {
    if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>)
        return ConstantText(static_cast<double>(value));
    else
        return ConstantText(std::string(value));
}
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
        auto* f =
            detail::AddBound(m_state, m_info, m_info.methods, name, true, List(std::move(overloads)...));
        Note(name, MemberInfo::Kind::Method).function = f;
        return *this;
    }
    template <class... F>
    ClassBuilder& Static(const char* name, F... overloads) {
        auto* f =
            detail::AddBound(m_state, m_info, m_info.statics, name, false, List(std::move(overloads)...));
        Note(name, MemberInfo::Kind::Static).function = f;
        return *this;
    }
    // A plain Lua C function; it must not raise while C++ objects are alive in it.
    ClassBuilder& RawStatic(const char* name, lua_CFunction function) {
        detail::SetRawStatic(m_state, m_info, name, function);
        Note(name, MemberInfo::Kind::RawStatic);
        return *this;
    }

    template <class G>
    ClassBuilder& Property(const char* name, G getter) {
        auto* f = detail::AddBound(m_state, m_info, m_info.getters, name, true, List(std::move(getter)));
        Note(name, MemberInfo::Kind::Property).function = f;
        return *this;
    }
    template <class G, class S>
    ClassBuilder& Property(const char* name, G getter, S setter) {
        Property(name, std::move(getter));
        auto* f = detail::AddBound(m_state, m_info, m_info.setters, name, true, List(std::move(setter)));
        MemberInfo& member = m_info.members[m_last];
        member.settable = true;
        member.setter = f;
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
        auto* f =
            detail::AddBound(m_state, m_info, m_info.staticGetters, name, false, List(std::move(getter)));
        Note(name, MemberInfo::Kind::StaticProperty).function = f;
        return *this;
    }
    template <class G, class S>
    ClassBuilder& StaticProperty(const char* name, G getter, S setter) {
        StaticProperty(name, std::move(getter));
        auto* f =
            detail::AddBound(m_state, m_info, m_info.staticSetters, name, false, List(std::move(setter)));
        MemberInfo& member = m_info.members[m_last];
        member.settable = true;
        member.setter = f;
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
        StaticProperty(name, [value]() -> V { return value; });
        MemberInfo& member = m_info.members[m_last];
        member.kind = MemberInfo::Kind::Constant;
        member.value = detail::ConstantText(value);
        return *this;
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
        m_info.members[m_last].kind = MemberInfo::Kind::Constructor;
        detail::SetConstructorCall(m_state, m_info);
        return *this;
    }

    // The one-line description of the member registered just before, or of the class when
    // no member has been registered through this builder yet.
    ClassBuilder& Doc(const char* text) {
        if (m_last < 0)
            m_info.doc = text;
        else
            m_info.members[m_last].doc = text;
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

    MemberInfo& Note(const char* name, MemberInfo::Kind kind) {
        m_last = detail::NoteMember(m_info, name, kind);
        return m_info.members[m_last];
    }

    State& m_state;
    ClassInfo& m_info;
    int m_last = -1;  // index of the member registered last through this builder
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
