// protobuf.c through a Lua wrapper of the kind games ship: registration, encoding rules,
// lazy decoding, readers, patterns, protoc round trips and the errors of bad calls.

#include "LuaModsFixture.h"

namespace hall::luamods::test {

class PbcTest : public LuaModsTest {
  protected:
    void SetUp() override {
        LuaModsTest::SetUp();
        ASSERT_EQ("", Run(R"lua(
            c = require "protobuf.c"
            proto = require "protobuf"
            proto.register(protoc_fds("t.proto", "game.proto", "scalars.proto"))
            function fixture(name)
              local f = assert(io.open(DATA_DIR .. "/" .. name, "rb"))
              local s = f:read "*a"
              f:close()
              return s
            end
        )lua"));
    }
};

TEST_F(PbcTest, RegistrationAndLookups) {
    EXPECT_LUA(R"lua(
        eq(proto.check "Test", true) eq(proto.check("Test", "color"), true) eq(proto.check("Test", "nope"), false)
        eq(proto.check "Color", false, "enums are no message")
        eq(proto.enum_id("Color", "GREEN"), 1) eq(proto.enum_id("Color", "X"), nil)
        eq(proto.enum_id("game.Suit", "SPADES"), 2)
        local env = c._env_new()
        local gc = c._gc(env)
        local code, name = c._env_type(env, "game.Player", "hand")
        eq(code, 0, "nothing registered in a new environment")
        -- a file is held back until what it imports is in, whatever the order in the set
        local lobby_only, game_only = protoc_fds("-", "lobby.proto"), protoc_fds("-", "game.proto")
        errors("register fail", c._env_register, env, lobby_only)
        eq(c._last_error(env), "register dependency error") eq(c._last_error(env), "", "read once")
        c._env_register(env, lobby_only .. game_only)
        code, name = c._env_type(env, "lobby.Seat", "card")
        eq(code, 6) eq(name, "game.Card")
        eq(c._env_type(env, "game.Player", "scores"), 1 + 128)
        eq(c._env_type(env, "game.Player", "uid"), 11) eq(c._env_type(env, "game.Player", "gold"), 10)
        eq(c._env_type(env, "game.Table", "stamp"), 7) eq(c._env_type(env, "game.Player", "nick"), 5)
        c._env_register(env, game_only)  -- already there: skipped
        errors("register fail", c._env_register, env, "\10\255")
        eq(c._last_error(env), "register open google.protobuf.FileDescriptorSet fail")
        errors("register fail", c._env_register, env, "")
        eq(c._last_error(env), "register empty")
    )lua");
}

TEST_F(PbcTest, EncodingRules) {
    EXPECT_LUA(R"lua(
        local cases = {
          {"Test", {value = 1}, "08 01"},
          {"Test", {value = 0}, ""},                              -- optional equal to the default
          {"Test", {value = -1}, "08 FF FF FF FF FF FF FF FF FF 01"},
          {"Test", {color = "GREEN"}, "10 01"},
          {"Test", {color = "RED"}, ""},
          {"Test", {nums = {1, 300}}, "1A 03 01 AC 02"},
          {"Outer", {b = {value = 150}, a = 1}, "08 01 12 03 08 96 01"},  -- sub-messages last
          {"Outer", {b = {}}, "12 00"},
          {"game.Player", {scores = {1, 2}}, "50 01 50 02"},     -- proto3 packing is not applied
        }
        for i, t in ipairs(cases) do hexeq(proto.encode(t[1], t[2]), t[3], "case " .. i) end
        eq(proto.encode("Test", {value = 7}, function(p, n, extra) return type(p) .. n .. extra end, "!"), "userdata2!")
    )lua");
}

TEST_F(PbcTest, PackedFixedWidthAndNegativeValuesAreLaidOutCorrectly) {
    // Two layouts the older binding got wrong: packed 32-bit fixed and float arrays, and
    // negative int32 values inside a packed array. Both must match protoc byte for byte.
    EXPECT_LUA(R"lua(
        local reference = protoc_encode("scalars.proto", "t2.Scalars", "p_fixed32: [1, 4294967295, 3]")
        local decoded = proto.decode("t2.Scalars", reference)
        eq(#decoded.p_fixed32, 3) eq(type(decoded.p_fixed32[2]), "userdata", "fixed32 as light userdata")
        local sfixed = proto.decode("t2.Scalars", protoc_encode("scalars.proto", "t2.Scalars", "p_sfixed32: [-7, 7]"))
        local cases = {
          {{p_fixed32 = decoded.p_fixed32}, "p_fixed32: [1, 4294967295, 3]"},
          {{p_sfixed32 = sfixed.p_sfixed32}, "p_sfixed32: [-7, 7]"},
          {{p_float = {1.5, -0.25, 3}}, "p_float: [1.5, -0.25, 3]"},
          {{p_int32 = {-1, 0, -2147483648, 5}}, "p_int32: [-1, 0, -2147483648, 5]"},
          {{p_enum = {"KIND_NEG", "KIND_B"}}, "p_enum: [KIND_NEG, KIND_B]"},
          {{r_int32 = {-3}}, "r_int32: -3"},
        }
        for i, t in ipairs(cases) do
          hexeq(proto.encode("t2.Scalars", t[1]), hex(protoc_encode("scalars.proto", "t2.Scalars", t[2])), t[2])
        end
    )lua");
}

TEST_F(PbcTest, DecodesLazilyWithDefaults) {
    EXPECT_LUA(R"lua(
        local t = proto.decode("Test", "\8\150\1")
        eq(t.value, 150) eq(t.color, "RED", "enum default") eq(#t.nums, 0, "repeated default")
        local o = proto.decode("Outer", "\18\3\8\150\1")
        eq(rawget(o.b, 1), "Test", "still lazy") eq(o.b.value, 150) eq(rawget(o.b, 1), nil, "expanded")
        eq(proto.decode("Outer", "").b.value, 0, "default sub-message")
        local s = proto.decode("t2.Scalars", "")
        eq(s.d_int, 42) eq(s.d_str, "hi") eq(s.d_enum, "KIND_B") eq(s.d_double, 1.5) eq(s.d_bool, true)
        local ok, err = proto.decode("Nope", "")
        eq(ok, false) eq(err, "Proto not found")
        ok, err = proto.decode("Test", "\8")
        eq(ok, false) eq(err, "decode error")
        eq(proto.decode("Test", "\16\9").color, "RED", "unknown enum value: the default shows through")
    )lua");
}

TEST_F(PbcTest, ProtocBytesDecodeAndEncodeBack) {
    EXPECT_LUA(R"lua(
        local bin = protoc_encode("game.proto", "game.Table", fixture "table.txt")
        local t = proto.decode("game.Table", bin)
        proto.extract(t)
        local alice = t.players[1]
        eq(t.table_id, 4242) eq(t.ratio, 0.25) eq(t.delta, -70000) eq(t.trump, "SPADES")
        eq(#t.stamp, 8, "fixed64 as 8 bytes") eq(t.stamp, "\203\4\251\113\31\1\0\0")
        eq(alice.nick, "alice") eq(alice.uid, 2^64) eq(alice.seat, 1) eq(alice.hand[2].suit, "SPADES")
        eq(alice.stats[2].key, "losses") eq(alice.stats[2].value, -3) eq(alice.away_reason, "phone")
        eq(alice.scores[2], -1) eq(t.players[2].timeout_ms, 1500)
        local s = protoc_encode("scalars.proto", "t2.Scalars", fixture "scalars.txt")
        local d = proto.decode("t2.Scalars", s)
        proto.extract(d)
        eq(d.f_int32, -1) eq(d.f_sint32, -2147483648) eq(d.f_int64, -2^63) eq(d.f_uint64, 2^63)
        eq(d.f_sfixed64, "\255\255\255\255\255\255\255\255") eq(d.f_enum, "KIND_NEG") eq(d.inner.child.id, 8)
        eq(d.f_double, -2.5) eq(d.f_float, 0.125) eq(d.f_bool, true) eq(d.f_bytes, "\0\255")
        local again = proto.encode("t2.Scalars", d)
        eq(protoc_decode("scalars.proto", "t2.Scalars", again), protoc_decode("scalars.proto", "t2.Scalars", s))
    )lua");
}

TEST_F(PbcTest, ReadersAndPatterns) {
    EXPECT_LUA(R"lua(
        local P = c._env_new()
        local gc = c._gc(P)
        c._env_register(P, protoc_fds("scalars.proto"))
        local bin = protoc_encode("scalars.proto", "t2.Scalars", fixture "scalars.txt")
        local r = c._rmessage_new(P, "t2.Scalars", bin)
        eq(c._rmessage_integer(r, "f_int32", 0), -1) eq(c._rmessage_integer(r, "d_int", 0), 42, "default")
        eq(c._rmessage_size(r, "r_inner"), 2) eq(c._rmessage_size(r, "f_int32"), 1) eq(c._rmessage_size(r, "d_int"), 0)
        eq(c._rmessage_string(r, "f_enum", 0), "KIND_NEG") eq(c._rmessage_string(r, "d_enum", 0), "KIND_B")
        eq(c._rmessage_real(r, "p_double", 1), -1e300) eq(c._rmessage_uint52(r, "f_uint32", 0), 4294967295)
        eq(c._rmessage_int52(r, "p_sint64", 2), -4611686018427387904)
        eq(c._rmessage_int64(r, "f_fixed64", 0), string.rep("\255", 8))
        local inner = c._rmessage_message(r, "inner", 0)
        eq(c._rmessage_string(c._rmessage_message(inner, "child", 0), "name", 0), "", "absent string")
        c._rmessage_delete(r)
        errors("rmessage expected", c._rmessage_integer, r, "f_int32", 0)
        eq(c._rmessage_new(P, "t2.Scalars", "\8"), nil, "malformed")
        -- pattern mode, values in the listed order
        local packed = proto.pack("t2.Scalars p_int32 f_string f_int32 inner", {3, -1}, "x", -5, proto.encode("t2.Scalars.Inner", {id = 2}))
        local pb = require "pb"
        assert(pb.load(protoc_fds("scalars.proto")))
        local viapb = pb.decode("t2.Scalars", packed)
        eq(viapb.f_int32, -5) eq(viapb.f_string, "x") eq(viapb.p_int32[2], -1) eq(viapb.inner.id, 2)
        local arr, str, int, msg = proto.unpack("t2.Scalars p_int32 f_string f_int32 inner", packed)
        eq(arr[2], -1) eq(str, "x") eq(int, -5) eq(type(msg[1]), "userdata") eq(msg[2], 2)
        eq(proto.decode("t2.Scalars.Inner", msg[1], msg[2]).id, 2, "{pointer, length} decodes")
        eq(select(3, proto.unpack("t2.Scalars f_string d_str d_int", "")), 42, "defaults for absent fields")
        eq(c._pattern_size "ibpr", 20) eq(c._pattern_size "I", 64)
        errors("create patten t2.Scalars (@nope %d) failed", c._pattern_new, P, "t2.Scalars", "@nope %d")
    )lua");
}

TEST_F(PbcTest, BadCallsGiveErrors) {
    EXPECT_LUA(R"lua(
        errors("bogus", proto.encode, "Test", {bogus = 1})
        local P = c._env_new()
        local gc = c._gc(P)
        c._env_register(P, protoc_fds("scalars.proto"))
        eq(c._wmessage_new(P, "Nope"), c._wmessage_new(P, "Nope"))
        local w = c._wmessage_new(P, "t2.Scalars")
        local cases = {
          {c._wmessage_int32, "f_fixed32", 5, "Need a lightuserdata for int32"},
          {c._wmessage_int64, "f_fixed64", "short", "Need an 8 length string for int64"},
          {c._wmessage_int64, "f_fixed64", 5, "Need an int64 type"},
          {c._wmessage_uint52, "f_uint64", -1, "negative number : -1 passed to unsigned field"},
          {c._wmessage_string, "f_enum", "NOPE", "Write string error : NOPE"},
          {c._wmessage_string, "f_enum", 1, "Write string error : 1"},
          {c._wmessage_integer, "no_field", 1, "no_field"},
          {c._wmessage_integer, "f_int32", "x", "number expected"},
        }
        for i, t in ipairs(cases) do errors(t[4], t[1], w, t[2], t[3]) end
        c._wmessage_integer(w, "f_int32", 3)
        eq(c._wmessage_buffer_string(w), "\40\3")
        c._wmessage_delete(w)
        errors("wmessage expected", c._wmessage_integer, w, "f_int32", 3)
        errors("protobuf env expected", c._env_type, {}, "x")
        errors("protobuf env expected", c._env_type, newproxy(), "x")
        -- an environment released while a decode calls back into Lua stays valid until it returns
        local E = c._env_new()
        local holder = {c._gc(E)}
        c._env_register(E, protoc_fds("scalars.proto"))
        local inner = proto.encode("t2.Scalars", {inner = {id = 1}})
        errors("released during decode", c._decode, E, function()
          holder[1] = nil
          collectgarbage() collectgarbage()
          return {}
        end, {}, "t2.Scalars", inner .. inner)
        errors("protobuf env expected", c._env_type, E, "t2.Scalars")
    )lua");
}

// Behaviours that scripts written for protobuf.c rely on: the script's result, or {err = text}.
TEST_F(LuaModsTest, PbcBehavesAsScriptsExpect) {
    EXPECT_LUA(R"lua(
        c = require "protobuf.c"
        proto = require "protobuf"
        local cases = {
          {"a fresh environment knows the descriptor types", [[
            local E = c._env_new()
            local G = c._gc(E)  -- releases E when collected
            local known = c._env_type(E, "google.protobuf.FileDescriptorSet")
            local code, name = c._env_type(E, "google.protobuf.FieldDescriptorProto", "type")
            return tostring(known) .. " " .. code .. " " .. name]],
           "true 4 google.protobuf.FieldDescriptorProto.Type"},
          {"an empty descriptor set decodes", [[
            local set = proto.decode("google.protobuf.FileDescriptorSet", "")
            return type(set) .. " " .. #set.file]], "table 0"},
          {"a set built by the module's own types registers", [[
            local bytes = proto.encode("google.protobuf.FileDescriptorSet", {file = {{
              name = "built.proto", package = "built",
              message_type = {{name = "M", field = {{name = "v", number = 1, label = "LABEL_OPTIONAL",
                                                     type = "TYPE_INT32"}}}}}}})
            proto.register(bytes)
            local back = proto.decode("google.protobuf.FileDescriptorSet", bytes)
            return hex(proto.encode("built.M", {v = 150})) .. " " .. back.file[1].message_type[1].field[1].type]],
           "08 96 01 TYPE_INT32"},
          {"a set declaring google.protobuf types again still registers", [[
            proto.register(protoc_fds("descriptor_subset.proto", "t.proto"))
            return proto.check("Test", "color")]], true},
        }
        check_cases(cases)
    )lua");
}

}  // namespace hall::luamods::test
