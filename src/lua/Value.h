#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "lua/Ref.h"

struct lua_State;

namespace hall::lua {

class State;
struct ClassInfo;

// A byte array that crosses into Lua as a string of the same bytes (zero bytes kept).
using Bytes = std::vector<uint8_t>;

// One value at the boundary between the shell and Lua. Numbers of every C++ kind become Lua
// numbers (doubles: integers are exact up to 2^53, 32-bit unsigned command ids stay
// positive); strings and byte arrays become Lua strings; engine objects become handles (a
// destroyed object is pushed as nil); functions and tables are references. Values read from
// Lua are nil, booleans, numbers, strings, engine or shell objects, function and table
// references, or references to anything else.
class Value {
  public:
    enum class Kind {
        Nil,
        Boolean,
        Number,
        Integer,
        String,
        Bytes,
        Object,
        Shared,
        Function,
        Table,
        Vector2,
        Vector3,
        Color,
        Rect,
        Other
    };

    Value() = default;
    Value(std::nullptr_t) {}  // NOLINT: implicit by design
    Value(bool b) : m_kind(Kind::Boolean), m_data(b) {}
    Value(int i) : m_kind(Kind::Integer), m_data(static_cast<int64_t>(i)) {}
    Value(unsigned i) : m_kind(Kind::Integer), m_data(static_cast<int64_t>(i)) {}
    Value(long i) : m_kind(Kind::Integer), m_data(static_cast<int64_t>(i)) {}
    Value(long long i) : m_kind(Kind::Integer), m_data(static_cast<int64_t>(i)) {}
    Value(unsigned long i);
    Value(unsigned long long i);
    Value(float d) : m_kind(Kind::Number), m_data(static_cast<double>(d)) {}
    Value(double d) : m_kind(Kind::Number), m_data(d) {}
    Value(const char* s) : m_kind(Kind::String), m_data(std::string(s ? s : "")) {}
    Value(std::string s) : m_kind(Kind::String), m_data(std::move(s)) {}
    Value(std::string_view s) : m_kind(Kind::String), m_data(std::string(s)) {}
    Value(const engine::Object* object);
    Value(FunctionRef f);
    Value(TableRef t);
    Value(engine::Vector2 v) : m_kind(Kind::Vector2), m_data(v) {}
    Value(engine::Vector3 v) : m_kind(Kind::Vector3), m_data(v) {}
    Value(engine::Color c) : m_kind(Kind::Color), m_data(c) {}
    Value(engine::Rect r) : m_kind(Kind::Rect), m_data(r) {}

    static Value FromBytes(const Bytes& bytes);
    static Value FromBytes(std::string_view bytes);
    // A shell object that Lua co-owns (defined in State.h).
    template <class T>
    static Value Shared(std::shared_ptr<T> object);
    // Any other Lua value (userdata of other libraries, coroutines).
    static Value FromRef(Ref ref);

    Kind kind() const { return m_kind; }
    bool IsNil() const { return m_kind == Kind::Nil; }
    bool IsNumber() const { return m_kind == Kind::Number || m_kind == Kind::Integer; }
    bool IsString() const { return m_kind == Kind::String || m_kind == Kind::Bytes; }

    bool AsBool() const;  // Lua truth: nil and false are false
    double AsNumber(double fallback = 0) const;
    int64_t AsInteger(int64_t fallback = 0) const;  // numbers truncated toward zero, range-clamped
    const std::string& AsString() const;            // empty for non-strings
    Bytes AsBytes() const;
    engine::Object* AsObject() const;  // live engine object, or nullptr
    std::shared_ptr<void> AsShared() const;
    FunctionRef AsFunction() const;
    TableRef AsTable() const;
    Ref AsRef() const;  // any referenced value (functions, tables, others)
    engine::Vector2 AsVector2() const;
    engine::Vector3 AsVector3() const;
    engine::Color AsColor() const;
    engine::Rect AsRect() const;

    // Same kind and value; references compare by the Lua value they refer to.
    friend bool operator==(const Value& a, const Value& b);
    std::string ToDebugString() const;

    void Push(State& state, lua_State* L) const;
    static Value FromStack(State& state, lua_State* L, int index);

  private:
    struct SharedObject {
        std::shared_ptr<void> object;
        void* raw;
        int typeKey;
        ClassInfo& (*classOf)(State&);  // null: the class is found by key
    };
    Kind m_kind = Kind::Nil;
    std::variant<std::monostate, bool, double, int64_t, std::string, engine::WeakRef<engine::Object>,
                 SharedObject, FunctionRef, TableRef, engine::Vector2, engine::Vector3, engine::Color,
                 engine::Rect, Ref>
        m_data;
};

// The rest of a bound function's arguments, from its position on (nils kept), or a list of
// values pushed as several results.
struct VarArgs {
    std::vector<Value> values;
};

}  // namespace hall::lua
