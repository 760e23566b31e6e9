#include <cmath>
#include <limits>

#include "LuaTestSupport.h"

namespace hall::lua::test {
namespace {

using ValuesTest = LuaTest;
struct ProbeTag {};
struct GeometryTag {};

TEST_F(ValuesTest, NumbersStringsAndBytesReachLuaUnchanged) {
    Run("function describe(v) return type(v), v end");
    struct Case {
        const char* name;
        Value value;
        const char* luaType;
        double number;
    };
    const Case cases[] = {
        {"int32 min", Value(std::numeric_limits<int32_t>::min()), "number", -2147483648.0},
        {"int32 max", Value(std::numeric_limits<int32_t>::max()), "number", 2147483647.0},
        {"uint32 above 2^31", Value(static_cast<uint32_t>(0xFFFFFFF0u)), "number", 4294967280.0},
        {"int64 2^53", Value(static_cast<int64_t>(1) << 53), "number", 9007199254740992.0},
        {"negative int64", Value(static_cast<int64_t>(-5000000000LL)), "number", -5000000000.0},
        {"double", Value(0.25), "number", 0.25},
        {"true", Value(true), "boolean", 0},
        {"nil", Value(), "nil", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto results = lua.CallFunction("describe", {c.value});
        ASSERT_TRUE(results);
        ASSERT_EQ(results->size(), 2u);
        EXPECT_EQ((*results)[0].AsString(), c.luaType);
        if (std::string(c.luaType) == "number") {
            EXPECT_EQ((*results)[1].AsNumber(), c.number);
        }
    }
}

TEST_F(ValuesTest, ByteArraysKeepZeroBytesBothWays) {
    Run("function inspect(s) return #s, s:byte(1), s:byte(3), s .. '\\0' end");
    const Bytes payload = {'a', 0, 'b', 0, 0};
    auto results = lua.CallFunction("inspect", {Value::FromBytes(payload)});
    ASSERT_TRUE(results);
    EXPECT_EQ((*results)[0].AsNumber(), 5);
    EXPECT_EQ((*results)[1].AsNumber(), 'a');
    EXPECT_EQ((*results)[2].AsNumber(), 'b');
    Bytes back = (*results)[3].AsBytes();
    EXPECT_EQ(back, (Bytes{'a', 0, 'b', 0, 0, 0}));

    auto empty = lua.CallFunction("inspect", {Value::FromBytes(Bytes{})});
    ASSERT_TRUE(empty);
    EXPECT_EQ((*empty)[0].AsNumber(), 0);
}

TEST_F(ValuesTest, ValuesReadFromLuaKeepTheirKinds) {
    auto results = Run("return 7, 'x', false, nil, {1, 2}, print, coroutine.create(print)");
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(results[0].kind(), Value::Kind::Number);
    EXPECT_EQ(results[1].kind(), Value::Kind::String);
    EXPECT_EQ(results[2].kind(), Value::Kind::Boolean);
    EXPECT_TRUE(results[3].IsNil());
    ASSERT_EQ(results[4].kind(), Value::Kind::Table);
    EXPECT_EQ(results[4].AsTable().Length(), 2);
    EXPECT_EQ(results[4].AsTable().Get(2).AsNumber(), 2);
    EXPECT_EQ(results[5].kind(), Value::Kind::Function);
    EXPECT_EQ(results[6].kind(), Value::Kind::Other);
}

TEST_F(ValuesTest, IntegerConversionsRefuseWhatDoesNotFit) {
    lua.Class<ProbeTag>("Probe")
        .Static("Int", [](int v) { return v; })
        .Static("UInt", [](uint32_t v) { return v; })
        .Static("Long", [](int64_t v) { return v; });
    struct Case {
        const char* code;
        const char* error;  // "" when it succeeds
    };
    const Case cases[] = {
        {"assert(Probe.Int(-7.9) == -7)", ""},
        {"assert(Probe.Int('12') == 12)", ""},
        {"assert(Probe.UInt(4294967295) == 4294967295)", ""},
        {"assert(Probe.Long(2^53) == 2^53)", ""},
        {"Probe.Int(2^31)", "bad argument #1 to 'Int' (number has no integer representation in range)"},
        {"Probe.UInt(-1)", "bad argument #1 to 'UInt' (number has no integer representation in range)"},
        {"Probe.Long(2^64)", "bad argument #1 to 'Long' (number has no integer representation in range)"},
        {"Probe.Int(0/0)", "bad argument #1 to 'Int' (number has no integer representation in range)"},
        {"Probe.Int({})", "bad argument #1 to 'Int' (number expected, got table)"},
        {"Probe.Int()", "bad argument #1 to 'Int' (number expected, got no value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string error = ErrorOf(c.code);
        std::string expected = *c.error == 0 ? "" : std::string("test:1: ") + c.error;
        EXPECT_EQ(error, expected);
    }
}

TEST_F(ValuesTest, ValueTypesTravelAsTables) {
    lua.Class<GeometryTag>("Geometry")
        .Static("Scale", [](engine::Vector3 v, float s) { return v * s; })
        .Static("Area", [](engine::Rect r) { return r.width * r.height; })
        .Static("Alpha", [](engine::Color c) { return c.a; });
    Run("local v = Geometry.Scale(Vector3.New(1, 2, 3), 2)\n"
        "assert(v.x == 2 and v.y == 4 and v.z == 6)\n"
        "assert(v == Vector3(2, 4, 6))\n"
        "assert(tostring(v) == 'Vector3(2, 4, 6)')\n"
        "assert(Geometry.Scale({x = 1}, 3).x == 3)\n"
        "assert(Geometry.Area(Rect.New(0, 0, 4, 5)) == 20)\n"
        "assert(Geometry.Alpha({r = 1}) == 1)\n");
    EXPECT_EQ(ErrorOf("Geometry.Scale({x = 'a'}, 1)"),
              "test:1: bad argument #1 to 'Scale' (Vector3 expected, field 'x' is not a number)");
    Value pushed(engine::Vector2{3, 4});
    lua.SetGlobal("v2", pushed);
    Run("assert(v2:Magnitude() == 5)");
}

}  // namespace
}  // namespace hall::lua::test
