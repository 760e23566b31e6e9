/*
 * Moves values between C++ and Lua, with the C++ type choosing the conversion at compile time.
 * Scalars, strings and value tables go through the checks in detail, while optionals, arrays and
 * maps recurse into the conversion of their element type. Native objects travel as handles, and
 * State::ClassOf supplies the ClassInfo that a handle is tested against or created with. A read
 * that finds the wrong type throws ArgError with a stack index, and the container conversions
 * rethrow it with the position of the bad element added.
 */
#pragma once

#include <lua.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "lua/Handle.h"
#include "lua/LuaCallback.h"
#include "lua/LuaError.h"
#include "lua/State.h"
#include "lua/Value.h"

namespace hall::lua {

// A shell object pushed without giving Lua a share of it: its owner decides how long it
// lives, and a use after that is a Lua error.
template <class T>
struct Weak {
    // An object that is already gone when it is pushed becomes nil instead of a handle.
    std::weak_ptr<T> object;
};

namespace detail {

// "no value", "nil", "number", a class name, or "destroyed GameObject" for the value at index.
std::string Describe(lua_State* L, int index);
// Being noreturn lets a Check function end on this call without returning a value, as the one for
// bool does.
[[noreturn]] void ThrowTypeError(lua_State* L, int index, std::string_view expected);
double CheckNumber(lua_State* L, int index);
// A number (or numeric string) truncated toward zero, within [min, max].
int64_t CheckInteger(lua_State* L, int index, double min, double max);
// The view points into memory owned by Lua. A number at index is accepted and becomes a string in
// its slot.
std::string_view CheckString(lua_State* L, int index);
// True only for an index past the last value; an explicit nil is a value here.
bool IsNone(lua_State* L, int index);
// Value types travel as tables with number fields; missing fields take their defaults.
float FieldNumber(lua_State* L, int index, const char* field, float fallback, std::string_view type);
// Leaves exactly one new table on the stack, so changes a script makes to it do not reach the C++
// value.
void PushValueTable(State& state, lua_State* L, const char* type,
                    std::initializer_list<std::pair<const char*, float>> fields);

// Const makes no difference to std::is_base_of. A class type T has to be complete where this is
// evaluated.
template <class T>
constexpr bool kIsEngineObject = std::is_base_of_v<engine::Object, T>;

}  // namespace detail

// Conversion of one C++ type at the boundary: Is (a type test that raises nothing, for
// choosing overloads), Check (reads or raises ArgError), Push (returns the count pushed).
// The primary template covers registered shell classes passed by value (Lua gets a copy it
// owns).
template <class T, class Enable = void>
struct Stack {
    // False only in this template; the specialisations below set it to true, those for handles
    // included.
    static constexpr bool kBuiltin = false;
    static bool Is(State& s, lua_State* L, int i) {
        return detail::IsSharedObject(s, L, i, s.ClassOf<T>(), false);
    }
    // The returned copy is made while owner still holds its share, so the object cannot be
    // destroyed halfway through the copy.
    static T Check(State& s, lua_State* L, int i) {
        void* typed = nullptr;
        auto owner = detail::CheckSharedObject(s, L, i, s.ClassOf<T>(), false, typed);
        return *static_cast<T*>(typed);
    }
    static int Push(State& s, lua_State* L, const T& v) {
        auto copy = std::make_shared<T>(v);
        // The pointer is read before the call because std::move(copy) empties copy, and the order
        // in which arguments are evaluated is not fixed.
        void* raw = copy.get();
        detail::PushSharedObject(s, L, std::move(copy), raw, s.ClassOf<T>());
        return 1;
    }
};

template <>
struct Stack<bool> {
    static constexpr bool kBuiltin = true;
    // Stricter than Check: nil and a missing argument do not count as a boolean when an overload
    // is chosen, though Check reads both as false.
    static bool Is(State&, lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
    // Nil and no value read as false, as scripts leave flags out.
    static bool Check(State&, lua_State* L, int i) {
        int t = lua_type(L, i);
        if (t == LUA_TBOOLEAN) return lua_toboolean(L, i) != 0;
        if (t == LUA_TNIL || t == LUA_TNONE) return false;
        // Lua's own truth rule is not applied: a number or a string raises an error instead of
        // reading as true.
        detail::ThrowTypeError(L, i, "boolean");
    }
    static int Push(State&, lua_State* L, bool v) {
        lua_pushboolean(L, v ? 1 : 0);
        return 1;
    }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // The condition leaves bool to its own conversion. Character types are integral as well, so a
    // char crosses as a number.
    static constexpr bool kBuiltin = true;
    // Only real numbers match, so the string "5" does not select a numeric overload although Check
    // would read it as 5.
    static bool Is(State&, lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T Check(State&, lua_State* L, int i) {
        // For uint8_t the range is 0 to 255: 255.9 is truncated to 255 and accepted, while 256
        // raises an error.
        return static_cast<T>(detail::CheckInteger(L, i, static_cast<double>(std::numeric_limits<T>::min()),
                                                   static_cast<double>(std::numeric_limits<T>::max())));
    }
    static int Push(State&, lua_State* L, T v) {
        // Lua numbers are doubles, so integers are exact up to 2^53 in magnitude; 9007199254740993
        // arrives as 9007199254740992.
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return 1;
    }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    // Reading into a float rounds: 0.1 from a script becomes the nearest float, and pushing that
    // back gives a number that no longer equals 0.1 in Lua.
    static T Check(State&, lua_State* L, int i) { return static_cast<T>(detail::CheckNumber(L, i)); }
    static int Push(State&, lua_State* L, T v) {
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return 1;
    }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr bool kBuiltin = true;
    using U = std::underlying_type_t<T>;
    static bool Is(State& s, lua_State* L, int i) { return Stack<U>::Is(s, L, i); }
    // The range test uses the underlying type, not the enumerators. With uint8_t underneath, 200
    // is accepted even if the last enumerator is 3, so a switch over the result needs to cope with
    // unnamed values.
    static T Check(State& s, lua_State* L, int i) { return static_cast<T>(Stack<U>::Check(s, L, i)); }
    static int Push(State& s, lua_State* L, T v) { return Stack<U>::Push(s, L, static_cast<U>(v)); }
};

template <>
struct Stack<std::string> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    // The bytes are copied out of Lua's memory, so the result outlives the argument. A number is
    // accepted and gives its text, though Is does not match it.
    static std::string Check(State&, lua_State* L, int i) { return std::string(detail::CheckString(L, i)); }
    static int Push(State&, lua_State* L, const std::string& v) {
        // Passing the length keeps zero bytes inside the string.
        lua_pushlstring(L, v.data(), v.size());
        return 1;
    }
};

// Valid while the argument stays on the stack (the duration of the call).
template <>
struct Stack<std::string_view> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static std::string_view Check(State&, lua_State* L, int i) { return detail::CheckString(L, i); }
    static int Push(State&, lua_State* L, std::string_view v) {
        // Lua makes its own copy, so the view only has to be valid during this call.
        lua_pushlstring(L, v.data(), v.size());
        return 1;
    }
};

template <>
struct Stack<const char*> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    // Lua ends its strings with a zero byte, which makes the view's data usable as a C string. The
    // length is lost, so a zero byte inside the string ends it early, and the pointer is good only
    // while the value stays on the stack.
    static const char* Check(State&, lua_State* L, int i) { return detail::CheckString(L, i).data(); }
    static int Push(State&, lua_State* L, const char* v) {
        if (v)
            lua_pushstring(L, v);
        else
            lua_pushnil(L);
        return 1;
    }
};

template <>
struct Stack<Bytes> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static Bytes Check(State&, lua_State* L, int i) {
        // Numbers are refused here, unlike in the text conversions, so the bytes are never the
        // printed form of a number.
        if (lua_type(L, i) != LUA_TSTRING) detail::ThrowTypeError(L, i, "string");
        size_t n = 0;
        const char* p = lua_tolstring(L, i, &n);
        return Bytes(p, p + n);
    }
    static int Push(State&, lua_State* L, const Bytes& v) {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
        return 1;
    }
};

template <>
struct Stack<Value> {
    static constexpr bool kBuiltin = true;
    // Matches whatever is there, even a missing argument, so an overload taking a Value hides
    // those tried after it.
    static bool Is(State&, lua_State*, int) { return true; }
    static Value Check(State& s, lua_State* L, int i) { return Value::FromStack(s, L, i); }
    static int Push(State& s, lua_State* L, const Value& v) {
        v.Push(s, L);
        return 1;
    }
};

// Pushed as several results; as a parameter it takes the rest of the arguments.
template <>
struct Stack<VarArgs> {
    static constexpr bool kBuiltin = true;
    // Matches an empty rest too, since no further arguments is a valid list.
    static bool Is(State&, lua_State*, int) { return true; }
    static VarArgs Check(State& s, lua_State* L, int i) {
        VarArgs out;
        // With i = 3 and five arguments this collects 3, 4 and 5; with i past the top the list
        // stays empty. The index has to be positive because it is compared with the top.
        for (int top = lua_gettop(L); i <= top; ++i)
            out.values.push_back(Value::FromStack(s, L, i));
        return out;
    }
    static int Push(State& s, lua_State* L, const VarArgs& v) {
        // Lua promises a C function only a small number of free slots, so room for a long list is
        // reserved before anything is pushed, with one slot to spare.
        luaL_checkstack(L, static_cast<int>(v.values.size()) + 1, "too many results");
        for (const Value& value : v.values)
            value.Push(s, L);
        // The count may be 0 or more than 1, so a caller has to use the returned number and not
        // assume one result.
        return static_cast<int>(v.values.size());
    }
};

template <>
struct Stack<FunctionRef> {
    static constexpr bool kBuiltin = true;
    // Nil and a missing argument match as well, in step with Check, which reads them as an empty
    // reference.
    static bool Is(State&, lua_State* L, int i) { return lua_isfunction(L, i) || lua_isnoneornil(L, i); }
    // Nil gives an empty reference.
    static FunctionRef Check(State& s, lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return {};
        if (!lua_isfunction(L, i)) detail::ThrowTypeError(L, i, "function");
        // The reference is tied to the VmCore and not to the State; State::CloseNow clears the
        // core's VM pointer when the VM goes away.
        return FunctionRef(s.Core(), L, i);
    }
    static int Push(State&, lua_State* L, const FunctionRef& v) {
        v.Push(L);
        return 1;
    }
};

template <>
struct Stack<TableRef> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_istable(L, i) || lua_isnoneornil(L, i); }
    static TableRef Check(State& s, lua_State* L, int i) {
        // A missing table is not an error, so the receiver has to expect an empty reference.
        if (lua_isnoneornil(L, i)) return {};
        if (!lua_istable(L, i)) detail::ThrowTypeError(L, i, "table");
        return TableRef(s.Core(), L, i);
    }
    static int Push(State&, lua_State* L, const TableRef& v) {
        v.Push(L);
        return 1;
    }
};

template <>
struct Stack<LuaCallback> {
    static constexpr bool kBuiltin = true;
    static bool Is(State& s, lua_State* L, int i) { return Stack<FunctionRef>::Is(s, L, i); }
    static LuaCallback Check(State& s, lua_State* L, int i) {
        // Inherits the rules of FunctionRef: nil gives a callback around an empty reference, and
        // other types raise "function expected".
        return LuaCallback(Stack<FunctionRef>::Check(s, L, i));
    }
    static int Push(State&, lua_State* L, const LuaCallback& v) {
        v.Function().Push(L);
        return 1;
    }
};

template <class T>
struct Stack<std::optional<T>> {
    static constexpr bool kBuiltin = true;
    static bool Is(State& s, lua_State* L, int i) { return lua_isnoneornil(L, i) || Stack<T>::Is(s, L, i); }
    static std::optional<T> Check(State& s, lua_State* L, int i) {
        // Tested before T gets to see the value, so absence stays visible: std::optional<bool>
        // tells a missing flag from false, which plain bool cannot do.
        if (lua_isnoneornil(L, i)) return std::nullopt;
        return Stack<T>::Check(s, L, i);
    }
    static int Push(State& s, lua_State* L, const std::optional<T>& v) {
        if (!v) {
            lua_pushnil(L);
            return 1;
        }
        return Stack<T>::Push(s, L, *v);
    }
};

// Arrays: Lua tables with the keys 1..n.
template <class T>
struct Stack<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
    static constexpr bool kBuiltin = true;
    // Elements are not looked at, so overloads that differ only in the element type both match,
    // and a wrong element shows up in Check.
    static bool Is(State&, lua_State* L, int i) { return lua_istable(L, i); }
    static std::vector<T> Check(State& s, lua_State* L, int i) {
        if (!lua_istable(L, i)) detail::ThrowTypeError(L, i, "table");
        // The index is made absolute because each element is pushed above the table. With three
        // values on the stack, -1 becomes 3; left at -1 it would name the element after the first
        // push.
        int table = i > 0 ? i : lua_gettop(L) + i + 1;
        std::vector<T> out;
        // The length and the reads below ignore metamethods, so a proxy table that serves its
        // items through __index reads as empty. If the table has holes, Lua may report the length
        // up to one of them.
        int n = static_cast<int>(lua_objlen(L, table));
        out.reserve(n);
        for (int k = 1; k <= n; ++k) {
            lua_rawgeti(L, table, k);
            try {
                out.push_back(Stack<T>::Check(s, L, -1));
            } catch (const ArgError& e) {
                // The element is popped to restore the stack. The new error carries the table's
                // index, since the element's slot means nothing to the caller, and each level of
                // nesting puts its own prefix before the inner text.
                lua_pop(L, 1);
                throw ArgError(table, "element " + std::to_string(k) + ": " + e.what());
            }
            lua_pop(L, 1);
        }
        return out;
    }
    static int Push(State& s, lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        int k = 1;
        for (const T& item : v) {
            // The element conversion has to push exactly one value, because lua_rawseti takes the
            // top as the value and expects the table right below it. An element pushed as nil
            // leaves a hole at its key.
            Stack<T>::Push(s, L, item);
            lua_rawseti(L, -2, k++);
        }
        return 1;
    }
};

// Tables with string keys (other keys are skipped when read).
template <class T>
struct Stack<std::map<std::string, T>> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_istable(L, i); }
    static std::map<std::string, T> Check(State& s, lua_State* L, int i) {
        if (!lua_istable(L, i)) detail::ThrowTypeError(L, i, "table");
        // Made absolute because lua_next keeps a key and a value above the table.
        int table = i > 0 ? i : lua_gettop(L) + i + 1;
        std::map<std::string, T> out;
        // A nil key starts the traversal. Each lua_next replaces the key with the next one and
        // adds its value; at the end it pops the key and pushes nothing.
        lua_pushnil(L);
        while (lua_next(L, table)) {
            // The type is tested before lua_tostring, which would turn a numeric key into a string
            // in its slot and make the next lua_next lose its place.
            if (lua_type(L, -2) == LUA_TSTRING) {
                try {
                    out.emplace(lua_tostring(L, -2), Stack<T>::Check(s, L, -1));
                } catch (const ArgError& e) {
                    // The key is copied before the pop, as its text belongs to Lua. Both key and
                    // value are dropped, leaving the stack as it was before the traversal.
                    std::string key = lua_tostring(L, -2);
                    lua_pop(L, 2);
                    throw ArgError(table, "field '" + key + "': " + e.what());
                }
            }
            // Only the value goes; lua_next needs the key to continue.
            lua_pop(L, 1);
        }
        return out;
    }
    static int Push(State& s, lua_State* L, const std::map<std::string, T>& v) {
        lua_createtable(L, 0, static_cast<int>(v.size()));
        for (const auto& [key, item] : v) {
            lua_pushlstring(L, key.data(), key.size());
            Stack<T>::Push(s, L, item);
            // Takes both the key and the item off the stack, so the table is on top again for the
            // next entry. An item pushed as nil leaves no entry.
            lua_rawset(L, -3);
        }
        return 1;
    }
};

template <class T>
struct Stack<T*, std::enable_if_t<detail::kIsEngineObject<T>>> {
    // Const is stripped for the class lookup, so T* and const T* use the same ClassInfo.
    static constexpr bool kBuiltin = true;
    using U = std::remove_cv_t<T>;
    static bool Is(State& s, lua_State* L, int i) {
        return detail::IsEngineObject(s, L, i, s.ClassOf<U>(), true);
    }
    static T* Check(State& s, lua_State* L, int i) {
        // A cast from void* adjusts no address, so the pointer received has to point at the U part
        // of the object already.
        return static_cast<T*>(detail::CheckEngineObject(s, L, i, s.ClassOf<U>(), true));
    }
    static int Push(State& s, lua_State* L, T* v) {
        // A handle has no notion of const, so a const pointer reaches scripts as an ordinary
        // object.
        detail::PushEngineObject(s, L, const_cast<U*>(v), s.ClassOf<U>());
        return 1;
    }
};

template <class T>
struct Stack<std::shared_ptr<T>, std::enable_if_t<!detail::kIsEngineObject<T>>> {
    static constexpr bool kBuiltin = true;
    using U = std::remove_cv_t<T>;
    static bool Is(State& s, lua_State* L, int i) {
        // The class is looked up without const, so shared_ptr<const T> accepts the same handles as
        // shared_ptr<T>.
        return detail::IsSharedObject(s, L, i, s.ClassOf<U>(), true);
    }
    static std::shared_ptr<T> Check(State& s, lua_State* L, int i) {
        void* typed = nullptr;
        auto owner = detail::CheckSharedObject(s, L, i, s.ClassOf<U>(), true, typed);
        // Shares ownership with owner but points at typed, which may be a different address when
        // the handle holds a derived object.
        return std::shared_ptr<T>(std::move(owner), static_cast<T*>(typed));
    }
    static int Push(State& s, lua_State* L, const std::shared_ptr<T>& v) {
        if (!v) {
            lua_pushnil(L);
            return 1;
        }
        void* raw = const_cast<U*>(v.get());
        // The address goes along separately from the owner, as the owner's type is not enough to
        // find the T part again.
        detail::PushSharedObject(s, L, std::const_pointer_cast<U>(v), raw, s.ClassOf<U>());
        return 1;
    }
};

template <class T>
struct Stack<Weak<T>> {
    // There is no Is or Check: a Weak can be returned to scripts but not taken as a parameter.
    static constexpr bool kBuiltin = true;
    static int Push(State& s, lua_State* L, const Weak<T>& v) {
        // Holding the lock until the end of the function keeps the object alive while its handle
        // is made.
        auto locked = v.object.lock();
        if (!locked) {
            lua_pushnil(L);
            return 1;
        }
        void* raw = const_cast<std::remove_cv_t<T>*>(locked.get());
        // The weak pointer is passed on, not the locked one, so the handle gets no share in the
        // object.
        detail::PushWeakObject(s, L, v.object, raw, s.ClassOf<std::remove_cv_t<T>>());
        return 1;
    }
};

template <>
struct Stack<engine::Vector2> {
    static constexpr bool kBuiltin = true;
    // Any table matches, so Is cannot tell Vector2, Vector3, Color and Rect apart when overloads
    // are chosen.
    static bool Is(State&, lua_State* L, int i) { return lua_istable(L, i); }
    static engine::Vector2 Check(State&, lua_State* L, int i) {
        if (!lua_istable(L, i)) detail::ThrowTypeError(L, i, "Vector2");
        // A table {x = 3} reads as (3, 0). Fields are read in the order written, so if both are
        // wrong the error names x.
        return {detail::FieldNumber(L, i, "x", 0, "Vector2"), detail::FieldNumber(L, i, "y", 0, "Vector2")};
    }
    static int Push(State& s, lua_State* L, engine::Vector2 v) {
        detail::PushValueTable(s, L, "Vector2", {{"x", v.x}, {"y", v.y}});
        return 1;
    }
};

template <>
struct Stack<engine::Vector3> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_istable(L, i); }
    static engine::Vector3 Check(State&, lua_State* L, int i) {
        if (!lua_istable(L, i)) detail::ThrowTypeError(L, i, "Vector3");
        // A Vector2 table is accepted too and gets z = 0.
        return {detail::FieldNumber(L, i, "x", 0, "Vector3"), detail::FieldNumber(L, i, "y", 0, "Vector3"),
                detail::FieldNumber(L, i, "z", 0, "Vector3")};
    }
    static int Push(State& s, lua_State* L, engine::Vector3 v) {
        detail::PushValueTable(s, L, "Vector3", {{"x", v.x}, {"y", v.y}, {"z", v.z}});
        return 1;
    }
};

template <>
struct Stack<engine::Color> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_istable(L, i); }
    static engine::Color Check(State&, lua_State* L, int i) {
        if (!lua_istable(L, i)) detail::ThrowTypeError(L, i, "Color");
        // Alpha alone defaults to 1, so {r = 1} is an opaque red and not an invisible one.
        return {detail::FieldNumber(L, i, "r", 0, "Color"), detail::FieldNumber(L, i, "g", 0, "Color"),
                detail::FieldNumber(L, i, "b", 0, "Color"), detail::FieldNumber(L, i, "a", 1, "Color")};
    }
    static int Push(State& s, lua_State* L, engine::Color c) {
        detail::PushValueTable(s, L, "Color", {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
        return 1;
    }
};

template <>
struct Stack<engine::Rect> {
    static constexpr bool kBuiltin = true;
    static bool Is(State&, lua_State* L, int i) { return lua_istable(L, i); }
    static engine::Rect Check(State&, lua_State* L, int i) {
        if (!lua_istable(L, i)) detail::ThrowTypeError(L, i, "Rect");
        // Missing sizes read as 0, so {x = 5, y = 5} is an empty rectangle; negative sizes pass
        // unchanged.
        return {detail::FieldNumber(L, i, "x", 0, "Rect"), detail::FieldNumber(L, i, "y", 0, "Rect"),
                detail::FieldNumber(L, i, "width", 0, "Rect"),
                detail::FieldNumber(L, i, "height", 0, "Rect")};
    }
    static int Push(State& s, lua_State* L, engine::Rect r) {
        detail::PushValueTable(s, L, "Rect",
                               {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
        return 1;
    }
};

// Pushes any supported C++ value (a convenience for callers outside bound functions).
template <class T>
int Push(State& s, lua_State* L, const T& v) {
    // The static type of v picks the conversion. The count comes back as it is, and for VarArgs it
    // can differ from 1.
    return Stack<std::decay_t<T>>::Push(s, L, v);
}

}  // namespace hall::lua
