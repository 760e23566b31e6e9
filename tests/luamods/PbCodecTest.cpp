// pb encode/decode against known wire bytes, and its errors on bad values and bad input.

#include "LuaModsFixture.h"

namespace hall::luamods::test {

namespace {

// The descriptor set of t.proto: enum Color, messages Test and Outer (proto2, no package).
const char kLoadColorSet[] = R"lua(
    pb = require "pb"
    local ok, pos = pb.load(unhex[[
      0A 8C 01 0A 07 74 2E 70 72 6F 74 6F 22 3E 0A 04 54 65 73 74 12 0D 0A 05
      76 61 6C 75 65 18 01 20 01 28 05 12 15 0A 05 63 6F 6C 6F 72 18 02 20 01
      28 0E 32 06 2E 43 6F 6C 6F 72 12 10 0A 04 6E 75 6D 73 18 03 20 03 28 05
      42 02 10 01 22 24 0A 05 4F 75 74 65 72 12 09 0A 01 61 18 01 20 01 28 05
      12 10 0A 01 62 18 02 20 01 28 0B 32 05 2E 54 65 73 74 2A 1B 0A 05 43 6F
      6C 6F 72 12 07 0A 03 52 45 44 10 00 12 09 0A 05 47 52 45 45 4E 10 01]])
    eq(ok, true, "load")
    eq(pos, 144, "position after the set")
    assert(pb.load(protoc_fds("wire.proto", "wire3.proto")))
)lua";

}  // namespace

// The tests share the global pb, which kLoadColorSet assigns without local; making it local there
// would break the scripts below that use pb without requiring it. They can use Test, Outer and
// Color from the hand-written bytes as well as the messages of wire.proto and wire3.proto.
class PbCodecTest : public LuaModsTest {
  protected:
    void SetUp() override {
        LuaModsTest::SetUp();
        // An empty result means the script passed; otherwise the mismatch shows the error, and a
        // fatal failure in SetUp keeps GoogleTest from running the test body. The position 144
        // checked in the script follows from the bytes: 0A 8C 01 is a three-byte header announcing
        // 140 bytes, so the set ends at byte 143 and the next position is 144.
        ASSERT_EQ("", Run(kLoadColorSet));
    }
};

// Names given without the leading dot are found, while results carry it, as in .Test and .Color.
// An unknown type returns no values at all, which is why select("#") is used: comparing with nil
// could not tell the two apart. The packed label of nums comes from the options bytes 42 02 10 01
// in the loaded set. pb.enum gives nil for the unlisted 7, unlike decoding, which keeps an
// unlisted number.
TEST_F(PbCodecTest, ReflectionOfTheLoadedSet) {
    EXPECT_LUA(R"lua(
        local name, base, kind = pb.type "Test"
        eq(name, ".Test") eq(base, "Test") eq(kind, "message")
        eq(select("#", pb.type "Nope"), 0, "unknown type gives nothing")
        local fname, number, ftype, default, label = pb.field("Test", "color")
        eq(fname, "color") eq(number, 2) eq(ftype, ".Color") eq(default, nil) eq(label, "optional")
        eq(select(5, pb.field("Test", "nums")), "packed", "packed label")
        eq(pb.field("Test", 3), "nums", "field by number")
        eq(pb.enum("Color", "GREEN"), 1) eq(pb.enum("Color", 1), "GREEN")
        eq(pb.enum("Color", 7), nil, "unknown enum value")
    )lua");
}

// Each key byte is the field number times 8 plus the wire type: 08 is field 1 as varint, 1A is
// field 3 with a length. Varints hold seven bits per byte, lowest first, so 96 01 is 22 + 1 * 128
// = 150 and AC 02 is 44 + 2 * 128 = 300. A negative int32 is sign-extended to 64 bits before it is
// written, hence ten bytes for -1.
TEST_F(PbCodecTest, EncodesToKnownBytes) {
    // The rows of the table set at most one known field, because the order in which a table's
    // fields are written is not fixed; the two-field Outer at the end therefore accepts both
    // orders. A proto3 zero or empty array writes nothing, but an array holding one empty message
    // still writes 0A 00, or the element would be lost.
    EXPECT_LUA(R"lua(
        local cases = {
          {"Test", {value = 150}, "08 96 01"},
          {"Test", {value = -1}, "08 FF FF FF FF FF FF FF FF FF 01"},
          {"Test", {value = 0}, "08 00"},                       -- proto2 keeps zeros
          {"Test", {color = "GREEN"}, "10 01"},
          {"Test", {color = 1}, "10 01"},
          {"Test", {nums = {1, 300}}, "1A 03 01 AC 02"},
          {"Test", {nums = {}}, "1A 00"},                       -- proto2 writes an empty packed array
          {"Test", {value = 1, ignored = "x", [5] = true}, "08 01"},  -- keys that are no field
          {"Outer", {b = {}}, "12 00"},
          {"Test1", {a = 150}, "08 96 01"},
          {"Test2", {b = "testing"}, "12 07 74 65 73 74 69 6E 67"},
          {"Test3", {c = {a = 150}}, "1A 03 08 96 01"},
          {"Test4", {d = {3, 270, 86942}}, "22 06 03 8E 02 9E A7 05"},
          {"MyMessage", {intList = {1, 2, 3}}, "0A 03 01 02 03"},
          {"MyMessage", {nopacks = {1, 2, 3}}, "10 01 10 02 10 03"},
          {"MyMessage", {intList = {}}, ""},                    -- proto3 leaves it out
          {"MessageB", {messageValue = {{}}}, "0A 00"},
          {"MessageB", {messageValue = {{intValue = 1}}}, "0A 02 08 01"},
          {"MessageA", {intValue = 0}, ""},                     -- proto3 zero
        }
        for i, c in ipairs(cases) do
          hexeq(pb.encode(c[1], c[2]), c[3], "case " .. i .. " " .. c[1])
        end
        local two = hex(pb.encode("Outer", {a = 1, b = {value = 150}}))
        assert(two == "08 01 12 03 08 96 01" or two == "12 03 08 96 01 08 01", two)
    )lua");
}

// 1A 03 01 AC 02 is a packed run of 1 and 300, and each following 18 is a single varint for the
// same field, so nums becomes 1, 300, 7, 8. The unknown-field input uses keys 10, 19, 22 and 2D
// for numbers 2 to 5, with varint, 64-bit, length and 32-bit data; reading a = 7 afterwards shows
// that each was skipped by its exact size. A cut-off varint under an unknown number ends the
// decode without an error.
TEST_F(PbCodecTest, DecodesKnownBytes) {
    EXPECT_LUA(R"lua(
        eq(pb.decode("Test", "\16\5").color, 5, "unknown enum value stays a number")
        eq(pb.decode("Test", "\16\1").color, "GREEN")
        local t = pb.decode("Test", unhex"08 96 01 1A 03 01 AC 02 18 07 18 08")
        eq(t.value, 150) eq(#t.nums, 4) eq(t.nums[2], 300) eq(t.nums[4], 8, "packed and unpacked mix")
        eq(pb.decode("Test", "\8\255\255\255\255\255\255\255\255\255\1").value, -1)
        local o = pb.decode("Outer", unhex"12 03 08 96 01 08 01")
        eq(o.a, 1) eq(o.b.value, 150)
        -- unknown numbers of every wire type are skipped
        local u = pb.decode("Test1", unhex"10 05 19 0102030405060708 22 02 AB CD 2D 01020304 08 07")
        eq(u.a, 7, "after unknown fields")
        eq(next(pb.decode("Test1", "\16\255")), nil, "malformed data under unknown numbers")
        eq(next(pb.decode("Test1")), nil, "no data is the empty message")
        local into = {a = 1, keep = true}
        eq(pb.decode("Test1", "\8\2", into), into, "decodes into the given table")
        eq(into.a, 2) eq(into.keep, true)
        local m = pb.decode("MyMessage", pb.encode("MyMessage", {intList = {}}))
        eq(type(m.intList), "table") eq(type(m.nopacks), "table")
    )lua");
}

// Errors name the field, not the index: the bad second element of nums is reported just as a plain
// field would be. Enum fields have messages of their own because they take a name or a number. The
// last three checks are inputs that must be accepted: decimal text, text with a leading #, and
// hexadecimal, where "0x10" is 16 and so appears as the byte 10 in hex.
TEST_F(PbCodecTest, RejectsBadValuesWithTheirMessages) {
    EXPECT_LUA(R"lua(
        local cases = {
          {"Test", {value = "x"}, "number/'#number' expected for field 'value', got string"},
          {"Test", {value = 1.5}, "number has no integer representation"},
          {"Test", {value = {}}, "number/'#number' expected for field 'value', got table"},
          {"Test", {color = "BLUE"}, "can not encode unknown enum 'BLUE' at field 'color'"},
          {"Test", {color = true}, "number/string expected at enum field 'color', got boolean"},
          {"Test", {nums = 5}, "table expected at field 'nums', got number"},
          {"Test", {nums = {1, "y"}}, "number/'#number' expected for field 'nums', got string"},
          {"Outer", {b = 1}, "table expected at field 'b', got number"},
          {"Test2", {b = {}}, "string expected for field 'b', got table"},
          {"Nope", {}, "type 'Nope' does not exists"},
        }
        for i, c in ipairs(cases) do errors(c[3], pb.encode, c[1], c[2]) end
        errors("table expected", pb.encode, "Test", "not a table")
        errors("string/buffer/slice expected, got table", pb.decode, "Test", {})
        errors("type '.Nope' does not exists", pb.decode, ".Nope", "")
        -- numbers given as strings, and 64-bit strings
        hexeq(pb.encode("Test", {value = "150"}), "08 96 01", "numeric string")
        hexeq(pb.encode("Test", {value = "#-1"}), "08 FF FF FF FF FF FF FF FF FF 01", "#-1")
        hexeq(pb.encode("Test", {value = "0x10"}), "08 10", "hex string")
    )lua");
}

// Offsets count bytes from 1 and point at the data after the key, so a wrong wire type in the
// first field is reported at 2. They keep counting through nested messages: in 26 2 16 255 the
// broken varint sits inside friend, yet its offset is 4, measured from the start of the whole
// input.
TEST_F(PbCodecTest, RejectsTruncatedAndMalformedInput) {
    // In the fifth row the length takes bytes 2 to 6 and equals 2^32 - 1, so the content would
    // start at 7; the check has to hold for such a length without overflowing. The sixth row has
    // ten continuation bytes and an eleventh byte, one more than a 64-bit varint may take. Key 21
    // is field 2 with 32-bit data, which does not suit an int32.
    EXPECT_LUA(R"lua(
        local cases = {
          {"\8\1", "type mismatch for field 'name' at offset 2, bytes expected for type string, got varint"},
          {"\16\255", "invalid varint value at offset 2"},
          {"\10\255", "invalid bytes length: 0 (at offset 2)"},
          {"\10\10", "unfinished bytes (len 10 at offset 3)"},
          {"\10\255\255\255\255\15abc", "unfinished bytes (len 4294967295 at offset 7)"},
          {"\16\128\128\128\128\128\128\128\128\128\128\1", "invalid varint value at offset 2"},
          {"\26\2\8", "unfinished bytes (len 2 at offset 3)"},
          {"\26\2\16\255", "invalid varint value at offset 4"},
          {"\21\1\2\3\4", "type mismatch for field 'age' at offset 2, varint expected for type int32, got 32bit"},
        }
        for i, c in ipairs(cases) do errors(c[2], pb.decode, "Person", c[1]) end
    )lua");
}

// In the format, v writes the key 26 (field 3 with a length, friend) and the parenthesis opens a
// length-prefixed group, so each "v(" is one more level. The outer "vs" wraps the hundred levels
// as a string under another 26. The test pins rejection at 101 levels and acceptance at 50, not
// the exact limit between them. The appended 16 1 follows the nested record, so it sets age on the
// outermost message.
TEST_F(PbCodecTest, NestingIsLimitedBothWays) {
    EXPECT_LUA(R"lua(
        local deep = {}
        local t = deep
        for i = 1, 150 do t.friend = {} t = t.friend end
        errors("message nesting too deep", pb.encode, "Person", deep)
        -- 101 nested "friend" records (pb.buffer nests 100 groups at most, one more by hand)
        local buffer = require "pb.buffer"
        local args = {}
        for i = 1, 100 do args[i] = 26 end
        local hundred = buffer.pack(string.rep("v(", 100) .. string.rep(")", 100), unpack(args))
        errors("message nesting too deep", pb.decode, "Person", buffer.pack("vs", 26, hundred))
        -- fifty levels are fine
        local ok = buffer.pack(string.rep("v(", 50) .. string.rep(")", 50), unpack(args, 1, 50))
        assert(pb.decode("Person", ok .. "\16\1").age == 1)
    )lua");
}

// The generator starts from a fixed seed, so each run tries the same 2000 strings and a failure
// can be repeated from the printed hex. Lengths run from 0 to 39, the empty string included. A
// successful decode must return a table and a failed one an error string.
TEST_F(PbCodecTest, ArbitraryBytesGiveATableOrAnError) {
    EXPECT_LUA(R"lua(
        local seed = 12345
        local function rnd(n) seed = (seed * 1103515245 + 12345) % 2147483648 return seed % n end
        for i = 1, 2000 do
          local bytes = {}
          for j = 1, rnd(40) do bytes[j] = string.char(rnd(256)) end
          local s = table.concat(bytes)
          for _, t in ipairs{"Person", "Test", "MessageB", "Outer"} do
            local ok, r = pcall(pb.decode, t, s)
            assert(ok and type(r) == "table" or type(r) == "string", "odd result for " .. hex(s))
          end
        end
    )lua");
}

// Arguments and results are matched by field number: nil for color writes nothing but keeps nums
// in third place. The unpack input carries field 3 before field 1, yet value still comes back
// first. Absent fields count as results too, so empty input gives three values.
TEST_F(PbCodecTest, PackAndUnpackFollowFieldNumbers) {
    EXPECT_LUA(R"lua(
        hexeq(pb.pack("Test", 150, nil, {1}), "08 96 01 1A 01 01", "pack")
        local value, color, nums = pb.unpack("Test", unhex"1A 01 02 08 05")
        eq(value, 5) eq(color, nil) eq(nums[1], 2)
        eq(select("#", pb.unpack("Test", "")), 3, "one value per field")
    )lua");
}

// Behaviours that scripts written for pb rely on, each from a fresh state: the script's
// result (several results joined with ","), or {err = text} for the error it must raise.
TEST_F(LuaModsTest, PbBehavesAsScriptsExpect) {
    // fds borrows a new state for the descriptor schema and then puts the caller's back, so those
    // types do not leak into a case. Cases expecting "bad argument" text store the result in a
    // local before returning it: a direct return would be a tail call, which leaves Lua no caller
    // to take the name 'pack' from. join wraps select in parentheses to take one value at a time
    // and keeps nils as text. Chunks are named test, and Lua drops a newline right after [[, so
    // "test:3" is the third line of the hook case.
    EXPECT_LUA(R"lua(
        -- globals: each case is a chunk of its own
        pb, buffer, slice = require "pb", require "pb.buffer", require "pb.slice"
        conv, unsafe = require "pb.conv", require "pb.unsafe"
        function proto(src) assert(pb.load(protoc_text(src))) end
        -- a descriptor set built by hand, for what protoc refuses to write
        function fds(file)
          local mine = pb.state(nil)
          assert(pb.load(protoc_fds("descriptor_subset.proto")))
          local bytes = pb.encode(".google.protobuf.FileDescriptorSet", {file = {file}})
          pb.state(mine)
          return bytes
        end
        function join(...)
          local t = {}
          for i = 1, select("#", ...) do t[i] = tostring((select(i, ...))) end
          return table.concat(t, ",")
        end
        local cases = {
          {"a referenced type never loaded decodes to an empty table", [[
            assert(pb.load(fds{name = "d.proto", message_type = {{name = "D2",
              field = {{name = "dep1", number = 1, label = 1, type = 11, type_name = ".D1"}}}}}))
            local d = pb.decode("D2", "\10\0").dep1
            return type(d) == "table" and next(d) == nil]], true},
          {"loading a type again merges its fields", [[
            proto [=[syntax = 'proto2'; message M { optional int32 a = 1; extensions 100 to 200; }
                   extend M { optional int32 x = 100; }]=]
            proto [=[syntax = 'proto2'; message M { optional int32 b = 2; }]=]
            return join((pb.field("M", "a")), (pb.field("M", "b")), (pb.field("M", "x")))]], "a,b,x"},
          {"pb.fields and pb.field on an enum", [[
            proto [=[syntax = 'proto2'; enum E { A = 0; B = 1; }]=]
            local seen = {}
            for name, number in pb.fields "E" do seen[#seen + 1] = name .. number end
            return table.concat(seen, " ") .. "|" .. join(pb.field("E", "B")) .. "|" .. join(pb.field("E", 0))]],
           "A0 B1|B,1,<unknown>,nil,optional|A,0,<unknown>,nil,optional"},
          {"an alias decodes to the name declared last", [[
            proto [=[syntax = 'proto2'; enum E { option allow_alias = true; ONE = 1; FIRST = 1; }
                   message M { optional E e = 1; }]=]
            return join(pb.decode("M", "\8\1").e, pb.enum("E", 1), pb.enum("E", "ONE"))]], "FIRST,FIRST,1"},
          {"an unknown enum value as a #number string", [[
            proto [=[syntax = 'proto2'; enum E { Z = 0; } message M { optional E e = 1; }]=]
            pb.option "enum_as_value" pb.option "int64_as_string"
            local back = pb.decode("M", pb.encode("M", {e = "#18446744073709551615"})).e
            pb.option "int64_as_number" pb.option "enum_as_name"
            return join(back, pb.decode("M", "\8\5").e, pb.decode("M", "\8\0").e)]],
           "#18446744073709551615,5,Z"},
          {"a number is no string field value", [[
            proto [=[syntax = 'proto2'; message M { optional string s = 1; }]=]
            return pb.encode("M", {s = 1})]], {err = "string expected for field 's', got number"}},
          {"nor a map's string key", [[
            proto [=[syntax = 'proto3'; message M { map<string, int32> m = 1; }]=]
            return pb.encode("M", {m = {[1] = 2}})]], {err = "string expected for field 'key', got number"}},
          {"a field without a name fails the load", [[
            local ok = pb.load(fds{name = "n.proto", message_type = {{name = "N",
              field = {{number = 1, label = 1, type = 5}}}}})
            return join(ok, (pb.type "N"))]], "false,nil"},
          {"a field of no type neither decodes a varint nor prints (null)", [[
            assert(pb.load(fds{name = "z.proto", message_type = {{name = "Z", field = {{name = "x", number = 1, label = 1}}}}}))
            local ok, msg = pcall(pb.decode, "Z", "\8\1")
            local ok2, msg2 = pcall(pb.decode, "Z", "\10\0")
            assert(not msg:find("(null)", 1, true) and not msg2:find("(null)", 1, true))
            return join(ok, msg, msg2, (select(3, pb.field("Z", "x"))))]],
           "false,unknown type <unknown> (0),type mismatch for field 'x' at offset 2, varint expected for type " ..
           "<unknown>, got bytes,<unknown>"},
          {"pb.typefmt knows g, S, v, group and enum", [[
            local t = {}
            for _, n in ipairs {"g", "S", "v", "group", "enum"} do t[#t + 1] = join(pb.typefmt(n)) end
            return table.concat(t, " ")]], "group,10 message,11 enum,14 g,10 v,14"},
          {"pb.defaults creates the container metatables", [[
            local m = pb.defaults "*map"
            return type(m) == "table" and pb.defaults "*map" == m and pb.defaults "*array" ~= m]], true},
          {"pb.clear of an unknown type does nothing", [[return select("#", pb.clear "not-exists")]], 0},
          {"pb.types from an unknown name ends", [[return pb.types()(nil, "not-exists")]], nil},
          {"pb.unpack gives an absent repeated message the message's default table", [[
            proto [=[syntax = 'proto3'; message P { int32 x = 1; } message Q { repeated P ps = 1; int32 n = 2; }]=]
            local ps, n = pb.unpack("Q", "")
            return join(type(ps), ps.x, #ps, n)]], "table,0,0,0"},
          {"pb.unpack runs no decode hook of its own type", [[
            proto [=[syntax = 'proto3'; message P { int32 x = 1; } message Q { P p = 1; }]=]
            pb.option "enable_hooks"
            pb.hook("Q", function() error "hooked Q" end)
            pb.hook("P", function(t) t.x = 7 return t end)
            local p = pb.unpack("Q", "\10\0")
            return join(p.x, pcall(pb.decode, "Q", ""))]], "7,false,test:3: hooked Q"},
          {"a non-numeric string in an integer field", [[
            proto [=[syntax = 'proto2'; message I { optional int32 i = 1; }]=]
            return pb.encode("I", {i = "abc"})]], {err = "number/'#number' expected for field 'i', got string"}},
          {"pb.pack argument errors", [[
            proto [=[syntax = 'proto2'; message I { optional int32 i = 1; }]=]
            local r = pb.pack("I", "abc")
            return r]], {err = "bad argument #2 to 'pack' (number/'#number' expected for field 'i', got string)"}},
          {"pb.conv of no number", [[local r = conv.encode_sint64(true) return r]],
           {err = "bad argument #1 to 'encode_sint64' (number/string expected, got boolean)"}},
          {"pb.conv of no integer text", [[local r = conv.encode_sint64 "@xyz" return r]],
           {err = "integer format error: '@xyz'"}},
          {"a typed pack character given the wrong type", [[local r = buffer.pack("i", {}) return r]],
           {err = "bad argument #2 to 'pack' (number/'#number' expected for type 'int32', got table)"}},
          {"a type mismatch names message", [[
            proto [=[syntax = 'proto2'; message A { optional A a = 1; }]=]
            return pb.decode("A", "\8\1")]],
           {err = "type mismatch for field 'a' at offset 2, bytes expected for type message, got varint"}},
          {"pb.unsafe.decode checks its size first", [[local r = unsafe.decode() return r]],
           {err = "bad argument #3 to 'decode' (number expected, got no value)"}},
          {"then its pointer", [[local r = unsafe.decode("nope", nil, 0) return r]],
           {err = "bad argument #2 to 'decode' (userdata expected, got nil)"}},
          {"then its type", [[local r = unsafe.decode("nope", unsafe.touserdata("x")) return r]],
           {err = "type 'nope' does not exists"}},
          {"buffer and slice helpers take plain strings", [[
            return join(buffer.tohex "\1\2", buffer.result("abc", 2), buffer.fromhex "41 42", slice.tohex "\1\2",
                        slice.result("abc", -1), slice.fromhex "43")]], "01 02,bc,AB,01 02,c,C"},
          {"a fresh slice is at level 1, and nests without a limit", [[
            local s = slice.new(buffer.pack(string.rep("(", 40) .. "v" .. string.rep(")", 40), 9))
            local levels = s:level()
            for i = 1, 40 do s:enter() end
            local v = s:unpack "v"
            local _, back = s:leave(40)
            return join(levels, v, back, #s)]], "1,9,1,0"},
          {"data ending inside a value", [[return slice.unpack("\255\255\255", "v")]],
           {err = "invalid varint value at offset 1"}},
          {"touserdata of anything else", [[
            local p, n = unsafe.touserdata(io.stdin)
            return join(type(p), tostring(p):match "NULL" or tostring(p), n)]], "userdata,NULL,0"},
        }
        check_cases(cases, function() pb.state(nil) end, "test")
    )lua");
}

}  // namespace hall::luamods::test
