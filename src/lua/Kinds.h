/*
 * Gives the text that stands for each C++ parameter or result type in the written Lua reference.
 * KindName strips const and references and picks a KindOf specialisation; the container and
 * wrapper forms call KindName again on their element, so names nest. Types no specialisation
 * covers fall to the primary template, which asks the State for the registered class name. Nothing
 * is looked up until Name runs, which is why callers can keep &KindName<T> as a plain function
 * pointer.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "lua/LuaCallback.h"
#include "lua/Stack.h"
#include "lua/Value.h"

namespace hall::lua::detail {

// The Lua kind of a C++ parameter or result as the reference names it, in the language
// server's type syntax ("integer", "string[]", "GameObject"). Classes are named through the
// VM, as late as the reference is written, so a class registered after its use is named too.
template <class T, class = void>
struct KindOf {
    // One pointer level and its qualifiers come off first, so `const Foo*` and `Foo&` both report
    // the name of Foo. A class whose ClassInfo has no name yet reads "userdata".
    static std::string Name(State& s) {
        using D = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<T>>>;
        if constexpr (std::is_class_v<D>) {
            const ClassInfo& info = s.ClassOf<D>();
            return info.name.empty() ? "userdata" : info.name;
        } else {
            return "any";
        }
    }
};

// Stripping comes before the lookup because specialisations match exactly: `const std::string&`
// has to arrive as std::string to give "string".
template <class T>
std::string KindName(State& s) {
    return KindOf<std::remove_cvref_t<T>>::Name(s);
}

#define HALL_LUA_KIND(type, text)                        \
    template <>                                          \
    struct KindOf<type> {                                \
        static std::string Name(State&) { return text; } \
    }
HALL_LUA_KIND(void, "nil");
HALL_LUA_KIND(bool, "boolean");
HALL_LUA_KIND(std::string, "string");
HALL_LUA_KIND(std::string_view, "string");
HALL_LUA_KIND(const char*, "string");
HALL_LUA_KIND(Value, "any");
HALL_LUA_KIND(VarArgs, "any...");
HALL_LUA_KIND(FunctionRef, "function");
HALL_LUA_KIND(LuaCallback, "function");
HALL_LUA_KIND(TableRef, "table");
HALL_LUA_KIND(engine::Vector2, "Vector2");
HALL_LUA_KIND(engine::Vector3, "Vector3");
HALL_LUA_KIND(engine::Color, "Color");
HALL_LUA_KIND(engine::Rect, "Rect");
#undef HALL_LUA_KIND

template <class T>
struct KindOf<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Name(State&) { return "integer"; }
};
template <class T>
struct KindOf<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string Name(State&) { return "integer"; }
};
template <class T>
struct KindOf<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Name(State&) { return "number"; }
};
// Optionality does not show in the name: std::optional<int> is "integer". OverloadImpl records it
// apart, in argOptional.
template <class T>
struct KindOf<std::optional<T>> {
    static std::string Name(State& s) { return KindName<T>(s); }
};
// A byte vector counts as a Lua string; other elements nest, so std::vector<std::vector<int>>
// gives "integer[][]".
template <class T>
struct KindOf<std::vector<T>> {
    static std::string Name(State& s) {
        if constexpr (std::is_same_v<T, uint8_t>)
            return "string";
        else
            return KindName<T>(s) + "[]";
    }
};
template <class T>
struct KindOf<std::map<std::string, T>> {
    static std::string Name(State& s) { return "table<string, " + KindName<T>(s) + ">"; }
};
template <class T>
struct KindOf<std::shared_ptr<T>> {
    static std::string Name(State& s) { return KindName<T>(s); }
};
template <class T>
struct KindOf<Weak<T>> {
    static std::string Name(State& s) { return KindName<T>(s); }
};

}  // namespace hall::lua::detail
