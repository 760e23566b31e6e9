// pb.buffer, pb.slice, pb.conv, pb.io and pb.unsafe.

#include "LuaModsFixture.h"

namespace hall::luamods::test {

TEST_F(LuaModsTest, BufferPacksFormats) {
    EXPECT_LUA(R"lua(
        local pb = require "pb"
        local buffer = require "pb.buffer"
        local cases = {
          {"i", {-1}, "FF FF FF FF FF FF FF FF FF 01"},
          {"u", {4294967295}, "FF FF FF FF 0F"},
          {"j", {4294967295}, "01"},
          {"f", {0.125}, "00 00 00 3E"},
          {"F", {0.125}, "00 00 00 00 00 00 C0 3F"},
          {"J", {"#9223372036854775807"}, "FE FF FF FF FF FF FF FF FF 01"},
          {"(vvv)", {1, 2, 3}, "03 01 02 03"},
          {"((vvv))", {1, 2, 3}, "04 03 01 02 03"},
          {"vsc", {300, "ab", "cd"}, "AC 02 02 61 62 63 64"},
          {"dq", {1, 2}, "01 00 00 00 02 00 00 00 00 00 00 00"},
          {"bxy", {true, 1, -1}, "01 01 00 00 00 FF FF FF FF"},
        }
        for i, c in ipairs(cases) do
          hexeq(buffer.pack(c[1], unpack(c[2])), c[3], "format " .. c[1])
        end
        local b = buffer.new("ab", "c")
        eq(#b, 3) eq(b:result(), "abc")
        eq(b:pack("v", 1), b, "pack returns the buffer")
        eq(b:tohex(), "61 62 63 01") eq(b:result(2, -2), "bc")
        b:pack("#", 1)  -- insert the length of everything after offset 1
        eq(b:tohex(), "61 03 62 63 01")
        eq(b:reset("x"):result(), "x")
        assert(tostring(b):find("^pb.Buffer: "))
        local called = buffer("via", "__call")
        eq(called:result(), "via__call")
        b:delete()
        eq(#b, 0) eq(b:pack("v", 5):tohex(), "05", "a deleted buffer is empty and usable")
        errors("invalid formater: 'S'", buffer.pack, "S", 1)
        errors("invalid formater: 'g'", buffer.pack, "g", 1)
        errors("unmatch '(' in format", buffer.pack, "(v", 1)
        errors("unexpected ')' in format", buffer.pack, ")")
        errors("encode bytes failed", buffer.pack, "v#", 1, 5)
        eq(pb.fromhex "01 23 456789ABCDEF", "\1\35\69\103\137\171\205\239")
        eq(pb.tohex("\1\2\3", 2), "02 03") eq(pb.result("abcdef", -3, -2), "de")
    )lua");
}

TEST_F(LuaModsTest, BufferAndSliceAreAcceptedAsData) {
    EXPECT_LUA(R"lua(
        local pb = require "pb"
        local buffer, slice = require "pb.buffer", require "pb.slice"
        assert(pb.load(protoc_fds("wire.proto")))
        local b = buffer.new()
        eq(pb.encode("Test1", {a = 150}, b), b, "encode appends to a buffer")
        pb.encode("Test2", {b = "x"}, b)
        eq(b:tohex(), "08 96 01 12 01 78")
        eq(pb.decode("Test1", b).a, 150, "decode from a buffer")
        eq(pb.decode("Test2", slice.new(b:result(), 4)).b, "x", "decode from a slice")
        eq(pb.tohex(slice.new("\1\2\3", 2)), "02 03")
        errors("string/buffer/slice expected, got number", pb.tohex, 5)
    )lua");
}

TEST_F(LuaModsTest, SliceReadsNestedViews) {
    EXPECT_LUA(R"lua(
        local pb = require "pb"
        local slice, buffer = require "pb.slice", require "pb.buffer"
        local data = buffer.pack("v(vs)vd", 1, 2, "hi", 3, 7)
        local s = slice.new(data)
        eq(s:unpack "v", 1)
        eq(s:level(), 1, "a fresh slice")
        eq(s:enter(), s) eq(s:level(), 2)
        local two, hi = s:unpack "vs"
        eq(two, 2) eq(hi, "hi")
        eq(s:unpack "v", nil, "end of the entered view")
        local self, level = s:leave()
        eq(self, s) eq(level, 1)
        local pos = s:unpack "@"
        eq(pos, 7)
        local three, seven = s:unpack "vd"
        eq(three, 3) eq(seven, 7)
        eq(#s, 0, "nothing left")
        s:reset(data)
        eq(select(2, s:unpack("*v", 7)), nil, "*n sets the cursor")
        s:reset(data)
        eq(s:unpack("+v", 6), 3, "+n moves the cursor")
        eq(slice.unpack("\5\6", "vv"), 5, "unpack on plain data")
        errors("invalid varint value at offset 1", s.unpack, s:reset("\255"), "v")
        eq(s:reset(""):unpack "v", nil, "nothing left gives nil")
        s:reset("\3\1")
        errors("bytes wireformat expected at offset 1", s.enter, s)
        errors("exceed max level", s.leave, s, 2)
        eq(slice("ab"):result(), "ab", "__call creates a slice")
        errors("invalid formater: 'Z'", s.unpack, s, "Z")
        s:delete()
        eq(#s, 0)
    )lua");
}

TEST_F(LuaModsTest, ConvFollowsZigZagAndTheInt64Option) {
    EXPECT_LUA(R"lua(
        local pb, conv = require "pb", require "pb.conv"
        eq(conv.encode_sint32(-1), 1) eq(conv.encode_sint32(1), 2)
        eq(conv.encode_sint32(-123), 245) eq(conv.encode_sint32(123), 246)
        eq(conv.decode_sint32(0xFFFFFFFF), -0x80000000)
        eq(conv.encode_int32(0xFFFFFFFF), -1) eq(conv.decode_uint32(-1), 4294967295)
        eq(conv.decode_sint64(conv.encode_sint64(-77)), -77)
        eq(conv.encode_float(0.125), 0x3E000000) eq(conv.decode_float(0x3E000000), 0.125)
        eq(conv.decode_double(conv.encode_double(-2.5)), -2.5)
        pb.option "int64_as_string"
        eq(conv.encode_int32(-1), "#18446744073709551615")
        pb.option "int64_as_number"
    )lua");
}

TEST_F(LuaModsTest, IoWritesAndReadsFiles) {
    EXPECT_LUA(R"lua(
        local pbio = require "pb.io"
        local buffer = require "pb.buffer"
        local name = os.tmpname()
        eq(pbio.dump(name, "ab", buffer.new("\0c")), true)
        eq(pbio.read(name), "ab\0c")
        os.remove(name)
        local r, msg, errno = pbio.read(name)
        eq(r, nil) assert(msg:find(name, 1, true), msg) eq(type(errno), "number")
        local nilr, dmsg = pbio.dump("/nonexistent-dir/x", "a")
        eq(nilr, nil) assert(dmsg:find("nonexistent", 1, true))
    )lua");
}

TEST_F(LuaModsTest, UnsafeWorksOnRawPointers) {
    EXPECT_LUA(R"lua(
        local pb, unsafe = require "pb", require "pb.unsafe"
        local fds = protoc_fds("wire.proto")
        local p, n = unsafe.touserdata(fds)
        eq(type(p), "userdata") eq(n, #fds)
        eq(unsafe.load(p, n), true)
        local bin = pb.encode("Test1", {a = 9})
        local bp, bn = unsafe.touserdata(bin)
        eq(unsafe.decode("Test1", bp, bn).a, 9)
        eq(unsafe.slice(bp, bn):unpack "vv", 8)
        eq(unsafe.use "global", true, "a state was published by the loads above")
        eq(pb.type "Test1", ".Test1")
        unsafe.use "local"
        errors("size must not be negative", unsafe.decode, "Test1", bp, -1)
        errors("invalid option", unsafe.use, "both")
    )lua");
}

}  // namespace hall::luamods::test
