// pb against protoc: protoc's bytes decode to the expected tables, and what pb encodes
// protoc reads back as the same message.

#include "LuaModsFixture.h"

namespace hall::luamods::test {

// Both directions go through protoc, so an error that pb made alike in encoding and decoding would
// still show. The helpers and reference bytes are globals because the test scripts run as chunks
// of their own.
class PbCrossCheckTest : public LuaModsTest {
  protected:
    void SetUp() override {
        LuaModsTest::SetUp();
        // table_bin and scalars_bin are written by protoc from text fixtures, not by pb.
        // same_message compares the text protoc prints, not the bytes, since field and map order
        // may differ between two encodings of one message. A failed fixture open stops the set-up
        // through assert.
        ASSERT_EQ("", Run(R"lua(
            pb = require "pb"
            assert(pb.load(protoc_fds("game.proto", "scalars.proto")))
            function fixture(name)
              local f = assert(io.open(DATA_DIR .. "/" .. name, "rb"))
              local s = f:read "*a"
              f:close()
              return s
            end
            table_bin = protoc_encode("game.proto", "game.Table", fixture "table.txt")
            scalars_bin = protoc_encode("scalars.proto", "t2.Scalars", fixture "scalars.txt")
            -- the same message, compared as protoc prints it
            function same_message(file, type, ours, reference)
              eq(protoc_decode(file, type, ours), protoc_decode(file, type, reference), type .. " as protoc reads it")
            end
        )lua"));
    }
};

// Alice's gold is -(2^53 + 1), which a double cannot hold exactly, so 64-bit fields are read as
// strings here; small ones such as bob's gold of 0 stay numbers. For a oneof, status holds the
// name of the member that was set, and the other member stays nil instead of getting a proto3
// zero.
TEST_F(PbCrossCheckTest, Proto3MessageDecodesToTheExpectedTable) {
    EXPECT_LUA(R"lua(
        pb.option "int64_as_string"
        local t = pb.decode("game.Table", table_bin)
        eq(t.table_id, 4242) eq(t.ratio, 0.25) eq(t.blob, "\0\1\255") eq(t.delta, -70000)
        eq(t.stamp, "#1234567890123") eq(t.trump, "SPADES")
        eq(t.pile[-1].suit, "SPADES") eq(t.pile[-1].rank, 3)
        local alice, bob = t.players[1], t.players[2]
        eq(alice.uid, "#18446744073709551615") eq(alice.gold, "#-9007199254740993")
        eq(alice.nick, "alice") eq(alice.seat, 1) eq(alice.ready, true)
        eq(alice.hand[1].suit, "HEARTS") eq(alice.hand[1].rank, 12) eq(alice.hand[2].suit, "SPADES")
        eq(alice.stats.wins, 10) eq(alice.stats.losses, -3)
        eq(alice.status, "away_reason") eq(alice.away_reason, "phone") eq(alice.timeout_ms, nil)
        eq(#alice.scores, 3) eq(alice.scores[2], -1) eq(alice.scores[3], 300)
        eq(#alice.history, 2) eq(alice.history[1], 7)
        eq(bob.status, "timeout_ms") eq(bob.timeout_ms, 1500) eq(bob.away_reason, nil)
        -- proto3 zero values for what bob's record leaves out
        eq(bob.ready, false) eq(bob.gold, 0) eq(#bob.hand, 0) eq(next(bob.stats), nil)
        pb.option "int64_as_number"
        eq(pb.decode("game.Table", table_bin).players[2].uid, 2)
    )lua");
}

// f_int64 and f_uint64 carry the same 64 bits, 2^63, and must differ only by the sign their type
// gives them. The fractions -2.5, 0.125 and -0.25 are exact in binary, so plain equality works
// even for float fields. Empty elements must survive in arrays: r_string[2] is "" and r_inner[2]
// an empty table.
TEST_F(PbCrossCheckTest, Proto2ScalarsOfEveryTypeDecode) {
    EXPECT_LUA(R"lua(
        pb.option "int64_as_string"
        local s = pb.decode("t2.Scalars", scalars_bin)
        eq(s.f_double, -2.5) eq(s.f_float, 0.125) eq(s.f_bool, true)
        eq(s.f_int64, "#-9223372036854775808") eq(s.f_uint64, "#9223372036854775808")
        eq(s.f_int32, -1) eq(s.f_fixed64, "#18446744073709551615") eq(s.f_fixed32, 4294967295)
        eq(s.f_string, "h\195\169") eq(s.f_bytes, "\0\255") eq(s.f_uint32, 4294967295)
        eq(s.f_enum, "KIND_NEG") eq(s.f_sfixed32, -2147483648) eq(s.f_sfixed64, -1)
        eq(s.f_sint32, -2147483648) eq(s.f_sint64, "#-9223372036854775808")
        eq(s.inner.id, 7) eq(s.inner.child.id, 8) eq(s.inner.child.name, nil)
        eq(s.r_int32[2], -5) eq(s.p_int32[1], -1) eq(s.p_int32[3], 2147483647)
        eq(s.p_fixed32[2], 4294967295) eq(s.p_float[2], -0.25) eq(s.p_sint64[3], "#-4611686018427387904")
        eq(s.r_string[2], "") eq(s.r_inner[1].id, 1) eq(next(s.r_inner[2]), nil)
        eq(s.p_enum[2], "KIND_NEG") eq(s.p_double[2], -1e300) eq(s.p_sfixed32[1], -7)
        eq(s.d_int, nil, "proto2 leaves undeclared fields out by default")
    )lua");
}

// game.Table goes through the string mode alone because it holds gold values beyond what a double
// keeps exactly. The encode_order round checks that the option leaves the content unchanged; the
// order itself is not compared. Both options are switched back before the script ends.
TEST_F(PbCrossCheckTest, EncodedMessagesReadBackInProtoc) {
    EXPECT_LUA(R"lua(
        for _, mode in ipairs{"int64_as_string", "int64_as_number"} do
          pb.option(mode)
          same_message("scalars.proto", "t2.Scalars", pb.encode("t2.Scalars", pb.decode("t2.Scalars", scalars_bin)), scalars_bin)
        end
        pb.option "int64_as_string"
        same_message("game.proto", "game.Table", pb.encode("game.Table", pb.decode("game.Table", table_bin)), table_bin)
        pb.option "encode_order"
        same_message("game.proto", "game.Table", pb.encode("game.Table", pb.decode("game.Table", table_bin)), table_bin)
        pb.option "no_encode_order"
        pb.option "int64_as_number"
    )lua");
}

// timeout_ms = 0 is written although it is a proto3 zero, because being set is what a oneof member
// reports; seat, nick and ready are dropped. Zeros inside scores are elements and stay. The
// searches are plain text, as the minus in "gold: -5" would otherwise act as a pattern character.
// In 18 00 the key is field 3 as varint.
TEST_F(PbCrossCheckTest, TablesWrittenByHandReachProtoc) {
    EXPECT_LUA(R"lua(
        local bin = pb.encode("game.Player", {
          uid = "#18446744073709551615", gold = -5, seat = 0, nick = "",
          hand = {{suit = 2, rank = 13}}, stats = {x = 0, y = 2},
          timeout_ms = 0, scores = {-1, 0}, history = {}, ready = false,
        })
        local text = protoc_decode("game.proto", "game.Player", bin)
        for _, line in ipairs{"uid: 18446744073709551615", "gold: -5", "suit: SPADES", "rank: 13",
                              "timeout_ms: 0", "scores: -1", "scores: 0", 'key: "y"', "value: 2"} do
          assert(text:find(line, 1, true), "missing '" .. line .. "' in:\n" .. text)
        end
        for _, absent in ipairs{"seat:", "nick:", "ready:", "history:"} do
          assert(not text:find(absent, 1, true), "proto3 zero written: " .. absent .. "\n" .. text)
        end
        pb.option "encode_default_values"
        hexeq(pb.encode("game.Player", {seat = 0}), "18 00", "zero written on request")
        pb.option "no_encode_default_values"
    )lua");
}

}  // namespace hall::luamods::test

namespace hall::luamods::test {

// pb.clear() drops the types loaded in SetUp; without it the game.Table check could pass on those
// and prove nothing about the re-encoded set. In mine.Pair, 12 02 01 02 is field 2, length 2, then
// -1 and 1 in zigzag form as 1 and 2. The local named type hides Lua's function of that name for
// the rest of the chunk. The number 536870911 is 2^29 - 1, the top of the field number range.
TEST_F(PbCrossCheckTest, DescriptorSetsBuiltInLuaLoad) {
    // A schema compiler written in Lua builds a FileDescriptorSet table, encodes it with pb
    // and loads the bytes: here the table comes from decoding protoc's set for game.proto.
    EXPECT_LUA(R"lua(
        pb.clear()
        assert(pb.load(protoc_fds("descriptor_subset.proto")))
        local set = pb.decode("google.protobuf.FileDescriptorSet", protoc_fds("game.proto"))
        eq(set.file[1].name, "game.proto") eq(set.file[1].syntax, "proto3")
        local ok, pos = pb.load(pb.encode("google.protobuf.FileDescriptorSet", set))
        eq(ok, true)
        pb.option "int64_as_string"
        same_message("game.proto", "game.Table", pb.encode("game.Table", pb.decode("game.Table", table_bin)), table_bin)
        pb.option "int64_as_number"
        -- a schema written directly as a table
        local mine = pb.encode("google.protobuf.FileDescriptorSet", {file = {{
          name = "mine.proto", package = "mine", syntax = "proto3",
          message_type = {{name = "Pair", field = {
            {name = "k", number = 1, label = 1, type = 9},
            {name = "v", number = 2, label = 3, type = 17},
          }}},
        }}})
        assert(pb.load(mine))
        local name, number, type, default, label = pb.field("mine.Pair", "v")
        eq(type, "sint32") eq(label, "packed", "proto3 packs repeated scalars")
        hexeq(pb.encode("mine.Pair", {v = {-1, 1}}), "12 02 01 02")
        eq(pb.decode("mine.Pair", pb.encode("mine.Pair", {k = "a"})).k, "a")
        -- numbers no compiler accepts still load (the set is data like any other)
        assert(pb.load(pb.encode("google.protobuf.FileDescriptorSet", {file = {{
          name = "odd.proto", message_type = {
            {name = "Odd", field = {{name = "big", number = 536870911, label = 1, type = 5}}},
            {name = "Neg", field = {{name = "neg", number = -5, label = 1, type = 5}}}}}}})))
        eq(pb.decode("Odd", pb.encode("Odd", {big = 3})).big, 3)
        eq(pb.field("Neg", -5), "neg") eq(next(pb.decode("Neg", "\8\1")), nil)
    )lua");
}

}  // namespace hall::luamods::test
