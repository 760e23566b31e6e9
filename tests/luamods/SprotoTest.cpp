// sproto.core: wire vectors, zero-packing, schema binaries, the RPC helpers' needs, errors.

#include "LuaModsFixture.h"

namespace hall::luamods::test {

class SprotoTest : public LuaModsTest {
  protected:
    void SetUp() override {
        LuaModsTest::SetUp();
        ASSERT_EQ("", Run(R"lua(
            core = require "sproto.core"
            schema = require "sproto_schema"
            sp = assert(core.newproto(schema.build{types = {
              {name = "Person", fields = {{"name", 0, "string"}, {"age", 1, "integer"},
                                          {"marital", 2, "boolean"}, {"children", 3, "Person", array = true}}},
              {name = "Data", fields = {{"numbers", 0, "integer", array = true}, {"bools", 1, "boolean", array = true},
                                        {"number", 2, "integer"}, {"bignumber", 3, "integer"}, {"double", 4, "double"},
                                        {"doubles", 5, "double", array = true}, {"fpn", 6, "integer", decimal = 2}}},
            }}))
            Person, Data = core.querytype(sp, "Person"), core.querytype(sp, "Data")
            -- released with the VM, the way sproto.lua ties deleteproto to a collected object
            HOLDER = newproxy(true)
            getmetatable(HOLDER).__gc = function() core.deleteproto(sp) end
        )lua"));
    }
};

TEST_F(SprotoTest, EncodesKnownVectors) {
    EXPECT_LUA(R"lua(
        local cases = {
          {Person, {name = "Alice", age = 13, marital = false},
           "03 00 00 00 1C 00 02 00 05 00 00 00 41 6C 69 63 65"},
          {Person, {name = "Bob", age = 40, children = {{name = "Alice", age = 13}, {name = "Carol", age = 5}}},
           "04 00 00 00 52 00 01 00 00 00 03 00 00 00 42 6F 62 26 00 00 00 0F 00 00 00 02 00 00 00 1C 00 " ..
           "05 00 00 00 41 6C 69 63 65 0F 00 00 00 02 00 00 00 0C 00 05 00 00 00 43 61 72 6F 6C"},
          {Data, {numbers = {1, 2, 3, 4, 5}},
           "01 00 00 00 15 00 00 00 04 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00"},
          {Data, {numbers = {2^32 + 1, 2^32 + 2, 2^32 + 3}},
           "01 00 00 00 19 00 00 00 08 01 00 00 00 01 00 00 00 02 00 00 00 01 00 00 00 03 00 00 00 01 00 00 00"},
          {Data, {bools = {false, true, false}}, "02 00 01 00 00 00 03 00 00 00 00 01 00"},
          {Data, {number = 100000, bignumber = -10000000000},
           "03 00 03 00 00 00 00 00 04 00 00 00 A0 86 01 00 08 00 00 00 00 1C F4 AB FD FF FF FF"},
          {Data, {double = 0.01171875, doubles = {0.01171875, 23, 4}},
           "03 00 07 00 00 00 00 00 08 00 00 00 00 00 00 00 00 00 88 3F 19 00 00 00 08 " ..
           "00 00 00 00 00 00 88 3F 00 00 00 00 00 00 37 40 00 00 00 00 00 00 10 40"},
          {Data, {fpn = 1.82}, "02 00 0B 00 6E 01"},
          {Person, {age = -1}, "02 00 01 00 00 00 04 00 00 00 FF FF FF FF"},
          {Person, {age = 0x7FFF}, "02 00 01 00 00 00 04 00 00 00 FF 7F 00 00"},
          {Data, {numbers = {}}, "01 00 00 00 00 00 00 00"},
          {Data, {numbers = {1, -1, 2^32}},
           "01 00 00 00 19 00 00 00 08 01 00 00 00 00 00 00 00 FF FF FF FF FF FF FF FF 00 00 00 00 01 00 00 00"},
          {Person, {}, "00 00"},
          {Person, {nickname = "ignored"}, "00 00"},
        }
        for i, c in ipairs(cases) do
          local bin = core.encode(c[1], c[2])
          hexeq(bin, c[3], "vector " .. i)
          local back, used = core.decode(c[1], bin)
          eq(used, #bin, "consumed " .. i)
          eq(core.encode(c[1], back), bin, "decodes to the same value " .. i)
        end
        local t = core.decode(Data, core.encode(Data, {fpn = 1.82, bignumber = -10000000000, bools = {true}}))
        eq(t.fpn, 1.82) eq(t.bignumber, -10000000000) eq(t.bools[1], true)
    )lua");
}

TEST_F(SprotoTest, ZeroPacking) {
    EXPECT_LUA(R"lua(
        local cases = {
          {"08 00 00 00 03 00 02 00 19 00 00 00 AA 01 00 00", "51 08 03 02 31 19 AA 01"},
          {string.rep("8A ", 30), "FF 03 " .. string.rep("8A ", 30) .. "00 00"},
          {"03 00 00 00 1C 00 02 00 05 00 00 00 41 6C 69 63 65", "51 03 1C 02 F1 05 41 6C 69 63 01 65"},
          {"", ""},
        }
        for i, c in ipairs(cases) do
          local raw = unhex(c[1])
          hexeq(core.pack(raw), c[2], "pack " .. i)
          local padded = raw .. string.rep("\0", (8 - #raw % 8) % 8)
          eq(core.unpack(core.pack(raw)), padded, "unpack " .. i)
        end
        -- runs stop after 256 words and restart
        local long = string.rep("\1", 8 * 300)
        eq(core.unpack(core.pack(long)), long, "long raw run")
        for _, bad in ipairs{"\255", "\255\0\1", "\3\1"} do
          errors("Invalid unpack stream", core.unpack, bad)
        end
    )lua");
}

TEST_F(SprotoTest, SchemaBinariesAndProtocols) {
    EXPECT_LUA(R"lua(
        local person = schema.build{types = {{name = "Person", fields = {{"name", 0, "string"}, {"age", 1, "integer"}}}}}
        hexeq(person, [[01 00 00 00 43 00 00 00 3F 00 00 00 02 00 00 00 00 00 06 00 00 00 50 65
          72 73 6F 6E 2B 00 00 00 12 00 00 00 04 00 00 00 06 00 01 00 02 00 04 00
          00 00 6E 61 6D 65 11 00 00 00 04 00 00 00 02 00 01 00 04 00 03 00 00 00
          61 67 65]], "schema of one type")
        local bin = schema.build{
          types = {{name = "package", fields = {{"type", 0, "integer"}, {"session", 1, "integer"}}},
                   {name = "ping.request", fields = {{"what", 0, "string"}}},
                   {name = "ping.response", fields = {{"ok", 0, "boolean"}}}},
          protocols = {{name = "ping", tag = 1, request = "ping.request", response = "ping.response"},
                       {name = "bar", tag = 3, response = false}}}
        eq(#bin, 234, "schema with protocols")
        local p = assert(core.newproto(bin))
        local tag, req, resp = core.protocol(p, "ping")
        eq(tag, 1) eq(req, core.querytype(p, "ping.request")) eq(resp, core.querytype(p, "ping.response"))
        local name, breq, bresp = core.protocol(p, 3)
        eq(name, "bar") eq(breq, nil) eq(type(bresp), "userdata") eq(tostring(bresp):find("NULL") ~= nil, true)
        eq(select("#", core.protocol(p, 99)), 0) eq(select("#", core.protocol(p, "nope")), 0)
        eq(core.encode(bresp), "", "a NULL type encodes nothing")
        eq(select("#", core.decode(bresp, "")), 0)
        local bag = assert(core.newproto(schema.build{types = {
          {name = "Item", fields = {{"id", 0, "integer"}, {"cnt", 1, "integer"}}},
          {name = "Bag", fields = {{"items", 0, "Item", array = true, key = 0}, {"price", 1, "integer", decimal = 2},
                                   {"data", 2, "string", binary = true}}}}}))
        local Bag = core.querytype(bag, "Bag")
        local e = core.encode(Bag, {items = {[1] = {id = 1, cnt = 2}}, price = 1.5, data = "\0\1"})
        hexeq(e, "03 00 00 00 2E 01 00 00 0A 00 00 00 06 00 00 00 02 00 04 00 06 00 02 00 00 00 00 01")
        local t = core.decode(Bag, e)
        eq(t.items[1].cnt, 2, "main index") eq(t.price, 1.5) eq(t.data, "\0\1")
        eq(select("#", core.newproto("\1\0\0\0\255\255\255\255")), 0, "malformed schema")
        eq(select("#", core.newproto(schema.build{types = {{name = "A", fields = {{"x", 1, "integer"}, {"y", 1, "integer"}}}}})), 0,
           "duplicate tags")
        core.deleteproto(p)
        errors("Need a sproto_type object", core.encode, req, {})
        errors("Need a sproto object", core.querytype, p, "package")
        core.deleteproto(bag)
    )lua");
}

TEST_F(SprotoTest, RpcRequestAndResponseRoundTrip) {
    EXPECT_LUA(R"lua(
        local p = assert(core.newproto(schema.build{
          types = {{name = "package", fields = {{"type", 0, "integer"}, {"session", 1, "integer"}}},
                   {name = "ping.request", fields = {{"what", 0, "string"}}},
                   {name = "ping.response", fields = {{"ok", 0, "boolean"}}}},
          protocols = {{name = "ping", tag = 1, request = "ping.request", response = "ping.response"}}}))
        local header = core.querytype(p, "package")
        -- the client side of an RPC host: header .. body, zero-packed
        local tag, req = core.protocol(p, "ping")
        local h = core.encode(header, {type = tag, session = 1})
        local body = core.encode(req, {what = "hi"})
        hexeq(h, "02 00 04 00 04 00") hexeq(body, "01 00 00 00 02 00 00 00 68 69")
        local wire = core.pack(h .. body)
        hexeq(wire, "55 02 04 04 01 C4 02 68 69")
        -- the server side: unpack, header first, the body after the bytes it consumed
        local msg = core.unpack(wire)
        local head, used = core.decode(header, msg)
        eq(head.type, 1) eq(head.session, 1) eq(used, 6)
        local name, rq, rs = core.protocol(p, head.type)
        eq(name, "ping")
        eq(core.decode(rq, msg:sub(used + 1)).what, "hi")
        local reply = core.pack(core.encode(header, {session = 1}) .. core.encode(rs, {ok = true}))
        hexeq(reply, "55 02 01 04 01 01 04")
        local rmsg = core.unpack(reply)
        local rh, rused = core.decode(header, rmsg)
        eq(rh.type, nil) eq(core.decode(rs, rmsg:sub(rused + 1)).ok, true)
        core.deleteproto(p)
    )lua");
}

TEST_F(SprotoTest, RejectsBadValuesAndBadInput) {
    EXPECT_LUA(R"lua(
        local cases = {
          {Person, {age = "x"}, "Person.age[0] is not an integer (Is a string)"},
          {Person, {marital = 1}, "Person.marital[0] is not a boolean (Is a number)"},
          {Person, {name = 5}, "Person.name[0] is not a string (Is a number)"},
          {Person, {children = 5}, "Person.children(3) should be a table"},
          {Person, {children = {5}}, "Person.children[1] is not a table"},
          {Data, {numbers = {1, "x"}}, "Data.numbers[2] is not an integer (Is a string)"},
          {Data, {bools = {true, 1}}, "Data.bools[2] is not a boolean (Is a number)"},
          {Data, {number = 2^70}, "Data.number[0] is not an integer"},
        }
        for i, c in ipairs(cases) do errors(c[3], core.encode, c[1], c[2]) end
        eq(core.decode(Person, core.encode(Person, {age = "12"})).age, 12, "numeric strings pass")
        local deep = {}
        local t = deep
        for i = 1, 70 do t.children = {{}} t = t.children[1] end
        errors("The table is too deep", core.encode, Person, deep)
        local bad = {"", "\1", "\1\0", "\1\0\0\0\5\0\0\0", "\2\0\4\0\4\0", "\1\0\0\0\255\255\255\255",
                     "\4\0\0\0\0\0\0\0\0\0\1\0\0\0"}
        for i, b in ipairs(bad) do errors("decode error", core.decode, Person, b) end
        errors("decode error", core.decode, Data, "\1\0\0\0\2\0\0\0\3\1")  -- bad element width
        errors("decode error", core.decode, Data, "\1\0\4\0")             -- inline value for an array
        errors("Need a string or userdata", core.decode, Person, 5)
        errors("Need a string or userdata", core.decode, Person, newproxy(), 1000)
        local bytes = core.encode(Person, {age = 3})  -- kept alive while its pointer is used
        local p, n = require("pb.unsafe").touserdata(bytes)
        eq(core.decode(Person, p, n).age, 3, "pointer and size")
        local ok, used = core.decode(Person, "\0\0trailing")
        eq(used, 2, "trailing bytes at the top level are left")
        errors("Invalid global slot index 16", core.saveproto, sp, 16)
        errors("nil sproto at index 3", core.loadproto, 3)
        core.saveproto(sp, 3)
        eq(core.loadproto(3), sp)
    )lua");
}

TEST_F(SprotoTest, LuaCodeRunDuringACallCannotPullTheSchemaAway) {
    EXPECT_LUA(R"lua(
        local p = assert(core.newproto(schema.build{types = {
          {name = "P", fields = {{"a", 0, "integer"}, {"b", 1, "string"}, {"c", 2, "P"}}}}}))
        local P = core.querytype(p, "P")
        local proxy = setmetatable({}, {__index = function(_, k)
          if k == "b" then core.deleteproto(p) end
          return nil
        end})
        errors("sproto schema deleted during encode", core.encode, P, proxy)
        -- decoding into a table with __newindex stores raw, without running it
        local q = assert(core.newproto(schema.build{types = {{name = "Q", fields = {{"a", 0, "integer"}}}}}))
        local Q = core.querytype(q, "Q")
        local ran = false
        local into = setmetatable({}, {__newindex = function() ran = true end})
        core.decode(Q, core.encode(Q, {a = 5}), into)
        eq(rawget(into, "a"), 5) eq(ran, false)
        core.deleteproto(q)
    )lua");
}

TEST_F(SprotoTest, DefaultTablesAndTheGameSchema) {
    EXPECT_LUA(R"lua(
        local d = core.default(Person)
        eq(d.name, "") eq(d.age, 0) eq(d.marital, false) eq(d.children.__array, "Person")
        local dd = core.default(Data)
        eq(dd.numbers.__array, 0) eq(dd.double, 0) eq(dd.fpn, 0)
        local g = assert(core.newproto(schema.build(dofile(DATA_DIR .. "/game_sproto.lua"))))
        local Table = core.querytype(g, "Table")
        local t = {
          table_id = 7, ratio = 0.5, blob = "\0\255", fee = 12.34, rates = {1.5, -2}, names = {"a", ""},
          players = {{uid = 2^40, nick = "alice", gold = -1, hand = {{suit = 1, rank = 12}},
                      stats = {wins = 3, losses = 70000}, ready = true, scores = {1, -2, 2^33}, flags = {true, false}}},
          pile = {{suit = 2, rank = 1}},
        }
        local back = core.decode(Table, core.unpack(core.pack(core.encode(Table, t))))
        local p = back.players[1]
        eq(back.table_id, 7) eq(back.fee, 12.34) eq(back.rates[2], -2) eq(back.names[2], "")
        eq(p.uid, 2^40) eq(p.gold, -1) eq(p.hand[1].rank, 12) eq(p.stats.wins, 3) eq(p.stats.losses, 70000)
        eq(p.scores[3], 2^33) eq(p.flags[2], false) eq(back.pile[1].suit, 2) eq(back.blob, "\0\255")
        eq(select(3, core.protocol(g, "heartbeat")) ~= nil, true, "response nil")
        core.deleteproto(g)
    )lua");
}

// Behaviours that scripts written for sproto rely on: the script's result, or {err = text}.
TEST_F(SprotoTest, BehavesAsScriptsExpect) {
    EXPECT_LUA(R"lua(
        local p = assert(core.newproto(schema.build{types = {
          {name = "Item", fields = {{"id", 0, "integer"}, {"cnt", 1, "integer"}}},
          {name = "Stat", fields = {{"key", 0, "string"}, {"value", 1, "integer"}}},
          {name = "foo", fields = {{"s", 0, "string"}, {"ss", 1, "string", array = true},
                                   {"items", 2, "Item", array = true, key = 0},
                                   {"stats", 3, "Stat", array = true, map = true},
                                   {"nums", 4, "integer", array = true}}}}}))
        foo = core.querytype(p, "foo")
        -- a read-only view of t, the way scripts wrap configuration tables
        function proxy(t)
          return setmetatable({}, {__index = t, __pairs = function() return next, t, nil end})
        end
        function roundtrip(v) return core.decode(foo, core.encode(foo, v)) end
        local cases = {
          {"a plain array through __index", [[
            local back = roundtrip{nums = proxy{3, 1, 2}, ss = proxy{"a", "b"}}
            return table.concat(back.nums, " ") .. "|" .. table.concat(back.ss, " ")]], "3 1 2|a b"},
          {"a keyed array through __pairs", [[
            local back = roundtrip{items = proxy{[5] = {id = 5, cnt = 1}, [7] = {id = 7, cnt = 2}}}
            return back.items[5].cnt + 10 * back.items[7].cnt]], 21},
          {"a map through __pairs", [[
            local back = roundtrip{stats = proxy{wins = 3}}
            return back.stats.wins]], 3},
          {"__pairs that is not next", [[
            local t = setmetatable({}, {__pairs = function()
              local i = 0
              return function() i = i + 1 if i <= 2 then return "k" .. i, i end end
            end})
            local back = roundtrip{stats = t}
            return back.stats.k1 + back.stats.k2]], 3},
          {"a wrong field value names index 0", [[return core.encode(foo, {s = {}})]],
           {err = "foo.s[0] is not a string (Is a table)"}},
          {"a wrong element names its index", [[return core.encode(foo, {ss = {"a", true}})]],
           {err = "foo.ss[2] is not a string (Is a boolean)"}},
          {"a wrong keyed element names its place", [[return core.encode(foo, {items = {{id = 1}, 5}})]],
           {err = "foo.items[2] is not a table (Is a number)"}},
        }
        check_cases(cases)
        core.deleteproto(p)
    )lua");
}

}  // namespace hall::luamods::test
