/*
 * Moves values between C++ and the Lua stack as a kind tag plus a variant. The tag picks the
 * variant member, so each constructor and factory sets both together, and an accessor asked for
 * another kind returns its fallback or an empty result instead of throwing. Push writes a value
 * out and FromStack reads one in, but the round trip does not keep every kind: integers come back
 * as Number and bytes as String. Functions, tables and other Lua-only values are held as
 * references bound to the VM's shared core.
 */
#include "lua/Value.h"

#include <cmath>
#include <limits>

#include "lua/Handle.h"
#include "lua/Stack.h"
#include "lua/State.h"

namespace hall::lua {

// unsigned long is 32 or 64 bits wide depending on the platform, so it takes the range check of
// the constructor below.
Value::Value(unsigned long i) : Value(static_cast<unsigned long long>(i)) {}

Value::Value(unsigned long long i) {
    // Values up to 2^63 - 1 stay exact integers. A larger one would turn negative in an int64_t,
    // so it becomes a double and may round: 2^64 - 1 is stored as 2^64.
    if (i <= static_cast<unsigned long long>(std::numeric_limits<int64_t>::max())) {
        m_kind = Kind::Integer;
        m_data = static_cast<int64_t>(i);
    } else {
        m_kind = Kind::Number;
        m_data = static_cast<double>(i);
    }
}

Value::Value(const engine::Object* object) {
    // A null pointer leaves the default Nil, so kind Object means that an object was given, though
    // it may have been destroyed since.
    if (!object) return;
    m_kind = Kind::Object;
    m_data = engine::WeakRef<engine::Object>(object);
}

Value::Value(FunctionRef f) {
    // An invalid reference becomes Nil, so callers can test IsNil instead of checking for an empty
    // function.
    if (!f.IsValid()) return;
    m_kind = Kind::Function;
    m_data = std::move(f);
}

Value::Value(TableRef t) {
    if (!t.IsValid()) return;
    m_kind = Kind::Table;
    m_data = std::move(t);
}

Value Value::FromBytes(const Bytes& bytes) {
    return FromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Value Value::FromBytes(std::string_view bytes) {
    // Built as a String and then relabelled. Both kinds hold a std::string, and Push, AsString and
    // operator== treat them alike; only the debug text tells them apart.
    Value v{std::string(bytes)};
    v.m_kind = Kind::Bytes;
    return v;
}

Value Value::FromRef(Ref ref) {
    Value v;
    if (!ref.IsValid()) return v;
    v.m_kind = Kind::Other;
    v.m_data = std::move(ref);
    return v;
}

bool Value::AsBool() const {
    if (m_kind == Kind::Nil) return false;
    if (m_kind == Kind::Boolean) return std::get<bool>(m_data);
    // A destroyed object counts as false, matching the nil that it is pushed as. Zero and the
    // empty string are true, as in Lua.
    if (m_kind == Kind::Object) return AsObject() != nullptr;
    return true;
}

double Value::AsNumber(double fallback) const {
    if (m_kind == Kind::Number) return std::get<double>(m_data);
    if (m_kind == Kind::Integer) return static_cast<double>(std::get<int64_t>(m_data));
    return fallback;
}

int64_t Value::AsInteger(int64_t fallback) const {
    if (m_kind == Kind::Integer) return std::get<int64_t>(m_data);
    if (m_kind != Kind::Number) return fallback;
    // Truncation goes toward zero, so 2.7 gives 2 and -2.7 gives -2. Infinities pass through and
    // are clamped by the range checks below.
    double d = std::trunc(std::get<double>(m_data));
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d)) return fallback;
    // 2^63 is exact as a double; anything at or above it does not fit.
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    // -2^63 itself fits in an int64_t, hence the strict comparison here, unlike the upper bound.
    if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

const std::string& Value::AsString() const {
    // The function returns a reference, so the empty result needs static storage. For strings the
    // reference points into this value and lasts only as long as its content.
    static const std::string empty;
    if (m_kind == Kind::String || m_kind == Kind::Bytes) return std::get<std::string>(m_data);
    return empty;
}

Bytes Value::AsBytes() const {
    const std::string& s = AsString();
    return Bytes(s.begin(), s.end());
}

engine::Object* Value::AsObject() const {
    if (m_kind != Kind::Object) return nullptr;
    return std::get<engine::WeakRef<engine::Object>>(m_data).Get();
}

std::shared_ptr<void> Value::AsShared() const {
    if (m_kind != Kind::Shared) return nullptr;
    return std::get<SharedObject>(m_data).object;
}

FunctionRef Value::AsFunction() const {
    if (m_kind != Kind::Function) return {};
    return std::get<FunctionRef>(m_data);
}

TableRef Value::AsTable() const {
    if (m_kind != Kind::Table) return {};
    return std::get<TableRef>(m_data);
}

// Gives the three reference kinds as a plain Ref, which lets operator== and Push handle them in
// one branch.
Ref Value::AsRef() const {
    switch (m_kind) {
        case Kind::Function:
            return std::get<FunctionRef>(m_data);
        case Kind::Table:
            return std::get<TableRef>(m_data);
        case Kind::Other:
            return std::get<Ref>(m_data);
        default:
            return {};
    }
}

engine::Vector2 Value::AsVector2() const {
    return m_kind == Kind::Vector2 ? std::get<engine::Vector2>(m_data) : engine::Vector2{};
}
engine::Vector3 Value::AsVector3() const {
    return m_kind == Kind::Vector3 ? std::get<engine::Vector3>(m_data) : engine::Vector3{};
}
engine::Color Value::AsColor() const {
    return m_kind == Kind::Color ? std::get<engine::Color>(m_data) : engine::Color{};
}
engine::Rect Value::AsRect() const {
    return m_kind == Kind::Rect ? std::get<engine::Rect>(m_data) : engine::Rect{};
}

bool operator==(const Value& a, const Value& b) {
    // Numbers compare across Number and Integer, so Value(3) equals Value(3.0). Both sides are
    // read as doubles, as Lua would see them. This must come before the kind check, which would
    // call them different; the same goes for String and Bytes below.
    if (a.IsNumber() && b.IsNumber()) return a.AsNumber() == b.AsNumber();
    if (a.IsString() && b.IsString()) return a.AsString() == b.AsString();
    if (a.m_kind != b.m_kind) return false;
    switch (a.m_kind) {
        case Value::Kind::Nil:
            return true;
        case Value::Kind::Boolean:
            return a.AsBool() == b.AsBool();
        case Value::Kind::Object:
            return std::get<engine::WeakRef<engine::Object>>(a.m_data) ==
                   std::get<engine::WeakRef<engine::Object>>(b.m_data);
        case Value::Kind::Shared:
            // Identity, not content: two shared values are equal when they hold the same raw
            // address.
            return std::get<Value::SharedObject>(a.m_data).raw == std::get<Value::SharedObject>(b.m_data).raw;
        case Value::Kind::Function:
        case Value::Kind::Table:
        case Value::Kind::Other:
            return a.AsRef().SameValue(b.AsRef());
        case Value::Kind::Vector2:
            return a.AsVector2() == b.AsVector2();
        case Value::Kind::Vector3:
            return a.AsVector3() == b.AsVector3();
        case Value::Kind::Color:
            return a.AsColor() == b.AsColor();
        case Value::Kind::Rect:
            return a.AsRect() == b.AsRect();
        default:
            return false;
    }
}

std::string Value::ToDebugString() const {
    switch (m_kind) {
        case Kind::Nil:
            return "nil";
        case Kind::Boolean:
            return AsBool() ? "true" : "false";
        case Kind::Number:
            return std::to_string(AsNumber());
        case Kind::Integer:
            return std::to_string(AsInteger());
        case Kind::String:
            return "\"" + AsString() + "\"";
        case Kind::Bytes:
            return "bytes[" + std::to_string(AsString().size()) + "]";
        case Kind::Object:
            return AsObject() ? std::string(AsObject()->TypeName()) + " " + AsObject()->GetName()
                              : "destroyed object";
        case Kind::Shared:
            return "shell object";
        case Kind::Function:
            return "function";
        case Kind::Table:
            return "table";
        default:
            return "value";
    }
}

// Leaves exactly one value on the stack, nil when the kind has nothing to push. Callers that count
// arguments or results depend on that.
void Value::Push(State& state, lua_State* L) const {
    switch (m_kind) {
        case Kind::Nil:
            lua_pushnil(L);
            return;
        case Kind::Boolean:
            lua_pushboolean(L, std::get<bool>(m_data) ? 1 : 0);
            return;
        case Kind::Number:
            lua_pushnumber(L, std::get<double>(m_data));
            return;
        case Kind::Integer:
            lua_pushnumber(L, static_cast<lua_Number>(std::get<int64_t>(m_data)));
            return;
        case Kind::String:
        case Kind::Bytes: {
            const std::string& s = std::get<std::string>(m_data);
            // The explicit length keeps embedded zero bytes, which a C-string push would cut off.
            lua_pushlstring(L, s.data(), s.size());
            return;
        }
        case Kind::Object:
            detail::PushEngineObject(state, L, AsObject(), state.ClassOf<engine::Object>());
            return;
        case Kind::Shared: {
            const SharedObject& shared = std::get<SharedObject>(m_data);
            // Values made by Shared<T> carry classOf, which creates a placeholder class if T is
            // not yet known to this VM. Values read from Lua have only the key, and the lookup may
            // find nothing; the break then leads to the nil at the end.
            ClassInfo* cls = shared.classOf ? &shared.classOf(state) : state.ClassByKey(shared.typeKey);
            if (!cls) break;
            detail::PushSharedObject(state, L, shared.object, shared.raw, *cls);
            return;
        }
        case Kind::Function:
        case Kind::Table:
        case Kind::Other:
            AsRef().Push(L);
            return;
        case Kind::Vector2:
            Stack<engine::Vector2>::Push(state, L, AsVector2());
            return;
        case Kind::Vector3:
            Stack<engine::Vector3>::Push(state, L, AsVector3());
            return;
        case Kind::Color:
            Stack<engine::Color>::Push(state, L, AsColor());
            return;
        case Kind::Rect:
            Stack<engine::Rect>::Push(state, L, AsRect());
            return;
    }
    lua_pushnil(L);
}

Value Value::FromStack(State& state, lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            return Value(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            return Value(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* p = lua_tolstring(L, index, &n);
            // Built from pointer and length so that zero bytes survive. Lua owns the buffer, so
            // the text is copied.
            return Value(std::string(p, n));
        }
        case LUA_TTABLE:
            return Value(TableRef(state.Core(), L, index));
        case LUA_TFUNCTION:
            return Value(FunctionRef(state.Core(), L, index));
        case LUA_TUSERDATA:
            if (Handle* h = detail::ToHandle(L, index)) {
                // A handle whose object is gone reads as Nil rather than as a dangling pointer.
                if (!h->Live()) return {};
                // The handle holds an untyped pointer to the class's own C++ type. toObject casts
                // through that type first, because the engine::Object base need not sit at the
                // same address.
                if (h->kind == Handle::Kind::Engine) return Value(h->cls->toObject(h->ptr));
                Value v;
                v.m_kind = Kind::Shared;
                // A strong handle shares its ownership with the value; otherwise the weak pointer
                // is locked, so the value keeps the object alive from here on.
                std::shared_ptr<void> owner = h->kind == Handle::Kind::Strong ? h->strong : h->weak.lock();
                v.m_data = SharedObject{std::move(owner), h->ptr, h->cls->typeKey, nullptr};
                return v;
            }
            // Userdata that is not one of this binding's handles is kept as an opaque reference,
            // like light userdata and coroutines.
            [[fallthrough]];
        case LUA_TLIGHTUSERDATA:
        case LUA_TTHREAD:
            return FromRef(Ref(state.Core(), L, index));
        default:
            return {};
    }
}

}  // namespace hall::lua
