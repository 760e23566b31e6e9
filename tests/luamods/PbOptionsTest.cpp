// pb's options, default values, hooks, state objects and reflection iterators.

#include "LuaModsFixture.h"

namespace hall::luamods::test {

// The loaded types cover proto2 (t2.Scalars) and proto3 (game), since the automatic default mode
// treats the two differently. Options stay in force until another call changes them, so a script
// has to mind what its earlier lines switched on.
class PbOptionsTest : public LuaModsTest {
  protected:
    void SetUp() override {
        LuaModsTest::SetUp();
        ASSERT_EQ("", Run(R"lua(
            pb = require "pb"
            assert(pb.load(protoc_fds("game.proto", "scalars.proto", "wire.proto")))
        )lua"));
    }
};

// The steps build on each other: arrays and then messages are added on top of use_default_values,
// and both are switched off again before the metatable mode is tried. inner can contain a child of
// its own kind, so filling in messages needs a depth limit to end at all. rawget tells the last
// two modes apart: with the metatable, d_int is not stored in the decoded table but still reads as
// 42.
TEST_F(PbOptionsTest, DefaultValueModes) {
    EXPECT_LUA(R"lua(
        -- proto2 under the automatic mode: nothing is filled in
        local s = pb.decode("t2.Scalars", "")
        eq(s.d_int, nil) eq(s.r_int32, nil) eq(getmetatable(s), nil)
        pb.option "use_default_values"
        s = pb.decode("t2.Scalars", "")
        eq(s.d_int, 42) eq(s.d_str, "hi") eq(s.d_enum, "KIND_B") eq(s.d_bool, true) eq(s.d_double, 1.5)
        eq(s.f_int32, nil, "no declared default") eq(s.r_int32, nil, "arrays need decode_default_array")
        pb.option "decode_default_array"
        eq(type(pb.decode("t2.Scalars", "").r_inner), "table")
        pb.option "decode_default_message"
        local m = pb.decode("t2.Scalars", "")
        eq(type(m.inner), "table") eq(type(m.inner.child), "table", "recursive defaults stop at the depth limit")
        pb.option "no_decode_default_message"
        pb.option "no_decode_default_array"
        pb.option "use_default_metatable"
        s = pb.decode("t2.Scalars", "")
        eq(rawget(s, "d_int"), nil) eq(s.d_int, 42, "through the metatable")
        eq(getmetatable(s), pb.defaults "t2.Scalars")
        pb.option "auto_default_values"
        -- proto3 under the automatic mode: zero values, empty arrays and maps, no oneof members
        local p = pb.decode("game.Player", "")
        eq(p.uid, 0) eq(p.nick, "") eq(p.ready, false) eq(#p.hand, 0) eq(next(p.stats), nil)
        eq(p.away_reason, nil) eq(p.timeout_ms, nil) eq(p.status, nil)
        eq(pb.decode("game.Card", "").suit, "SUIT_NONE", "first enum name of value 0")
        pb.option "no_default_values"
        eq(pb.decode("game.Player", "").nick, nil)
        pb.option "auto_default_values"
    )lua");
}

// The number of arguments matters: one argument reads the table, while an explicit nil as the
// second clears it, so the next read builds a new one with d_int 42 again. __index pointing at the
// table itself lets it serve directly as a metatable. The names *array and *map stand for no
// message type; their tables become the metatables of decoded arrays and maps, and are cleared
// before the end.
TEST_F(PbOptionsTest, DefaultsTablesAndContainerMetatables) {
    EXPECT_LUA(R"lua(
        local d = pb.defaults "t2.Scalars"
        eq(d.d_int, 42) eq(d.__index, d) eq(pb.defaults "t2.Scalars", d, "cached")
        eq(pb.defaults("game.Card").rank, 0)
        local mine = {d_int = 1}
        eq(pb.defaults("t2.Scalars", mine), d, "setting returns the previous one")
        eq(pb.defaults "t2.Scalars", mine)
        pb.defaults("t2.Scalars", nil)
        eq(pb.defaults("t2.Scalars").d_int, 42, "cleared, rebuilt")
        local arr, map = {}, {}
        pb.defaults("*array", arr)
        pb.defaults("*map", map)
        local p = pb.decode("game.Player", pb.encode("game.Player", {scores = {1}, stats = {a = 1}}))
        eq(getmetatable(p.scores), arr) eq(getmetatable(p.stats), map)
        pb.defaults("*array", nil) pb.defaults("*map", nil)
        errors("type not found", pb.defaults, "nope")
    )lua");
}

// "0x10000000000000000" is 2^64, one more than 64 bits hold, so it wraps to 0. -5000000000 does
// not fit in 32 bits and therefore turns into text in the string modes, with the sign ahead of the
// hex prefix; 7 stays a number.
TEST_F(PbOptionsTest, EnumAndInt64Representations) {
    EXPECT_LUA(R"lua(
        local bin = pb.encode("t2.Scalars", {f_enum = "KIND_NEG", f_int64 = "#-5000000000", f_uint64 = 7,
                                             f_fixed64 = "0x10000000000000000", p_sint64 = {1}})
        pb.option "enum_as_value"
        eq(pb.decode("t2.Scalars", bin).f_enum, -2)
        pb.option "enum_as_name"
        eq(pb.decode("t2.Scalars", bin).f_enum, "KIND_NEG")
        pb.option "int64_as_string"
        local s = pb.decode("t2.Scalars", bin)
        eq(s.f_int64, "#-5000000000") eq(s.f_uint64, 7, "small values stay numbers") eq(s.f_fixed64, 0, "wrapped")
        pb.option "int64_as_hexstring"
        eq(pb.decode("t2.Scalars", bin).f_int64, "#-0x12A05F200")
        pb.option "int64_as_number"
        eq(pb.decode("t2.Scalars", bin).f_int64, -5000000000)
        -- a repeated uint64 round-trips exactly as strings
        pb.option "int64_as_string"
        local big = {1231234123, "#45645674567", "#18446744073709551615"}
        local back = pb.decode("t2.Scalars", pb.encode("t2.Scalars", {p_sint64 = {"#-9223372036854775808"}, r_int32 = {1}}))
        eq(back.p_sint64[1], "#-9223372036854775808")
        pb.option "int64_as_number"
        errors("invalid option", pb.option, "no_such_option")
    )lua");
}

// The first decode happens with a hook set but hooks disabled; #seen being 2 after the second
// decode shows that the first called nothing. What a hook returns replaces the value, and an enum
// hook receives the name. Types are locked while a hook runs, and the later pb.load proves that
// the lock is released even when the hook raises an error. Encode hooks have a switch of their
// own: rank 1 is written as 11 with it on and as 1 with it off.
TEST_F(PbOptionsTest, HooksRunWhenEnabledAndCannotChangeTypes) {
    EXPECT_LUA(R"lua(
        local seen = {}
        eq(pb.hook("game.Card", function(t) seen[#seen + 1] = t.rank return {wrapped = t} end), nil)
        local bin = pb.encode("game.Player", {hand = {{rank = 1}, {rank = 2}}})
        eq(pb.decode("game.Player", bin).hand[1].rank, 1, "hooks are off by default")
        pb.option "enable_hooks"
        local p = pb.decode("game.Player", bin)
        eq(p.hand[2].wrapped.rank, 2) eq(#seen, 2)
        pb.hook("game.Card", nil)
        pb.hook("game.Suit", function(v) return "suit:" .. tostring(v) end)
        eq(pb.decode("game.Card", "\8\1").suit, "suit:HEARTS", "enum hook")
        pb.hook("game.Suit", nil)
        pb.hook("game.Card", function() pb.clear() end)
        errors("cannot change inside a hook", pb.decode, "game.Player", bin)
        pb.hook("game.Card", function() error("boom") end)
        errors("boom", pb.decode, "game.Player", bin)
        pb.hook("game.Card", nil)
        assert(pb.load(protoc_fds("wire.proto")), "loading works again after the hook failed")
        pb.option "disable_hooks"
        errors("function expected, got number", pb.hook, "game.Card", 1)
        errors("type not found", pb.hook, "nope")
        -- encode hooks see the value before it is written
        pb.encode_hook("game.Card", function(t) return {rank = t.rank + 10} end)
        pb.option "enable_enchooks"
        eq(pb.decode("game.Card", pb.encode("game.Card", {rank = 1})).rank, 11)
        pb.option "disable_enchooks"
        eq(pb.decode("game.Card", pb.encode("game.Card", {rank = 1})).rank, 1)
    )lua");
}

// Reading a missing default from d runs its __index function, which clears the types in the middle
// of pb.unpack. Inside a hook that call is refused, but here it goes through, so unpack must not
// touch the type again once it starts reading values. Getting "late" for both fields shows that
// the second read still works after the first one cleared everything.
TEST_F(PbOptionsTest, UnpackReadsThroughMetatablesSafely) {
    EXPECT_LUA(R"lua(
        pb.option "use_default_metatable"
        local d = setmetatable({}, {__index = function(_, k) pb.clear() return "late" end})
        d.__index = d
        pb.defaults("game.Card", d)
        local suit, rank = pb.unpack("game.Card", "")
        eq(suit, "late") eq(rank, "late")
        eq(pb.type "game.Card", nil, "the clear happened, after the type was last used")
        pb.option "auto_default_values"
    )lua");
}

// pb.types lists full names with the leading dot and includes the entry type generated for the map
// field stats. After game.Card is cleared, the hand field still refers to it, and its element
// decodes to nil rather than failing. pb.state(nil) installs a new state and returns the previous
// one, which the script keeps in old so that it can be restored; with no argument the current
// state is returned unchanged.
TEST_F(PbOptionsTest, StatesClearAndReflection) {
    EXPECT_LUA(R"lua(
        local names = {}
        for name, base, kind in pb.types() do names[name] = kind end
        eq(names[".game.Player"], "message") eq(names[".game.Suit"], "enum")
        eq(names[".game.Player.StatsEntry"], "map")
        local fields = {}
        for name, number, type, default, label, oneof in pb.fields "game.Player" do fields[name] = {number, type, label, oneof} end
        eq(fields.hand[2], ".game.Card") eq(fields.scores[3], "packed") eq(fields.history[3], "repeated")
        eq(fields.timeout_ms[4], "status")
        eq(select(4, pb.field("t2.Scalars", "d_str")), "hi", "declared default text")
        eq(pb.typefmt "int32", "i") eq(pb.typefmt "i", "int32") eq(pb.typefmt "bytes", "s")
        eq(pb.typefmt "game.Card", "message") eq(pb.typefmt "zzz", "!")
        -- clearing one field, one type, everything
        pb.clear("game.Card", "rank")
        eq(pb.field("game.Card", "rank"), nil)
        pb.clear "game.Card"
        eq(pb.type "game.Card", nil)
        eq(pb.decode("game.Player", pb.encode("game.Player", {hand = {{}}})).hand[1], nil, "dead type decodes to nil")
        -- a fresh state has no types; the old one can be put back
        local old = pb.state(nil)
        eq(pb.type "game.Player", nil)
        assert(pb.load(protoc_fds("wire3.proto")))
        eq(pb.type "MyMessage", ".MyMessage")
        pb.state(old)
        eq(pb.type "game.Player", ".game.Player") eq(pb.type "MyMessage", nil)
        eq(pb.state(), old) eq(old:setdefault(), old)
        pb.clear()
        eq(pb.type "game.Player", nil)
    )lua");
}

}  // namespace hall::luamods::test
