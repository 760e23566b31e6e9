// Decode + encode of a typical game message: pb and sproto against cjson on the same data as
// JSON, in one VM. The Ratio benchmarks interleave both sides and report codec/cjson time.

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "luamods/SerializationModules.h"

// Declared by hand with C linkage, so that Vm can call the module's opener directly.
extern "C" int luaopen_cjson(lua_State* L);

namespace {

// Builds one message per codec, encodes each in its binary form and as JSON, and defines the four
// round functions as globals. The pb message has 8 players and the sproto one has 5 with other
// fields, so figures compare only within a pair. The functions reach codecs and data through
// locals, which avoids global lookups in the loops. The extra parentheses around sdecode keep only
// its first result, so sencode receives just the table. The last assert runs one pb round trip, so
// a broken schema stops the setup.
const char kSetup[] = R"lua(
local pb = require "pb"
local core = require "sproto.core"
local cjson = require "cjson"
package.path = DATA_DIR .. "/?.lua;" .. package.path
assert(pb.loadfile(GAME_PB))

local players = {}
for i = 1, 8 do
  local hand = {}
  for j = 1, 5 do hand[j] = {suit = j % 2 == 0 and "HEARTS" or "SPADES", rank = j + i} end
  players[i] = {uid = 100000 + i, nick = "player_" .. i, seat = i, gold = 123456789 * i, hand = hand,
                stats = {wins = i * 3, losses = i, draws = 2}, ready = i % 2 == 0,
                away_reason = i == 3 and "phone" or nil, scores = {10 * i, -5, 300, 7, 8, 9}, history = {1, 2, 3}}
end
local msg = {table_id = 4242, players = players, pile = {[7] = {suit = "HEARTS", rank = 3}, [9] = {suit = "SPADES", rank = 9}},
             ratio = 0.75, blob = string.rep("x", 48), delta = -70000, stamp = 1234567890123, trump = "SPADES"}
PB_BIN = pb.encode(".game.Table", msg)
PB_JSON = cjson.encode(msg)

local schema = require "sproto_schema"
SP = assert(core.newproto(schema.build(dofile(DATA_DIR .. "/game_sproto.lua"))))
local st = core.querytype(SP, "Table")
local smsg = {table_id = 4242, ratio = 0.75, blob = string.rep("x", 48), fee = 12.5, rates = {1.5, 2.5}, names = {"a", "b"},
              pile = {{suit = 1, rank = 3}, {suit = 2, rank = 9}}, players = {}}
for i = 1, 5 do
  local p = players[i]
  local hand = {}
  for j, c in ipairs(p.hand) do hand[j] = {suit = c.suit == "HEARTS" and 1 or 2, rank = c.rank} end
  smsg.players[i] = {uid = p.uid, nick = p.nick, seat = p.seat, gold = p.gold, hand = hand, stats = p.stats,
                     ready = p.ready, scores = p.scores, flags = {true, false}}
end
SP_BIN = core.encode(st, smsg)
SP_JSON = cjson.encode(smsg)

local decode, encode, jdecode, jencode = pb.decode, pb.encode, cjson.decode, cjson.encode
local sdecode, sencode = core.decode, core.encode
local pbin, pjson, sbin, sjson = PB_BIN, PB_JSON, SP_BIN, SP_JSON
function pb_round(n) for _ = 1, n do encode(".game.Table", decode(".game.Table", pbin)) end end
function pb_json_round(n) for _ = 1, n do jencode(jdecode(pjson)) end end
function sp_round(n) for _ = 1, n do sencode(st, (sdecode(st, sbin))) end end
function sp_json_round(n) for _ = 1, n do jencode(jdecode(sjson)) end end
assert(encode(".game.Table", decode(".game.Table", pbin)) ~= nil)
)lua";

// The static local is set up on the first call, and later calls return the same state, so the
// benchmarks share one VM, its globals and its garbage collector.
lua_State* Vm() {
    static lua_State* L = [] {
        lua_State* s = luaL_newstate();
        luaL_openlibs(s);
        hall::luamods::OpenPb(s);
        hall::luamods::OpenSprotoCore(s);
        // _LOADED is the table that Lua 5.1 exposes as package.loaded. Storing the cjson module
        // there lets require "cjson" in the script find it without a search of the path.
        lua_getfield(s, LUA_REGISTRYINDEX, "_LOADED");
        luaopen_cjson(s);
        lua_setfield(s, -2, "cjson");
        lua_settop(s, 0);
        // Both paths have to be globals before the script runs, because it reads them in its first
        // lines.
        lua_pushstring(s, HALL_BENCH_DATA_DIR);
        lua_setglobal(s, "DATA_DIR");
        lua_pushstring(s, HALL_BENCH_GAME_PB);
        lua_setglobal(s, "GAME_PB");
        // Without the script's globals no benchmark can run, so an error ends the process with
        // Lua's message.
        if (luaL_dostring(s, kSetup) != 0) {
            std::fprintf(stderr, "bench setup: %s\n", lua_tostring(s, -1));
            std::exit(1);
        }
        return s;
    }();
    return L;
}

// For a string, lua_objlen gives the length in bytes, embedded zeros included, which suits the
// binary messages. The pop leaves the stack as it was.
size_t GlobalSize(const char* name) {
    lua_getglobal(Vm(), name);
    size_t n = lua_objlen(Vm(), -1);
    lua_pop(Vm(), 1);
    return n;
}

// The loop over n runs inside Lua, so the cost of entering it from C is paid once per call: with n
// = 50 it is spread over 50 round trips. A Lua error exits the process, so a failing codec cannot
// yield a figure.
void CallRound(const char* fn, int n) {
    lua_State* L = Vm();
    lua_getglobal(L, fn);
    lua_pushinteger(L, n);
    if (lua_pcall(L, 1, 0, 0) != 0) {
        std::fprintf(stderr, "%s: %s\n", fn, lua_tostring(L, -1));
        std::exit(1);
    }
}

// fn names a round function and data the global holding the message that function decodes; the two
// must match for the byte counts to mean anything.
void Round(benchmark::State& state, const char* fn, const char* data) {
    for (auto _ : state)
        CallRound(fn, 1);
    // A message counts once per round although it is both decoded and encoded: 1000 iterations
    // over 2000 bytes report 2000000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * GlobalSize(data)));
    state.counters["msg_bytes"] = static_cast<double>(GlobalSize(data));
}

// Alternates batches of the codec and of cjson so that both see the same machine state.
void Ratio(benchmark::State& state, const char* codec, const char* json) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 50;
    double codecNs = 0, jsonNs = 0;
    for (auto _ : state) {
        // t1 both ends the codec's batch and starts cjson's, so three clock readings time the two
        // batches with no gap.
        auto t0 = Clock::now();
        CallRound(codec, kBatch);
        auto t1 = Clock::now();
        CallRound(json, kBatch);
        auto t2 = Clock::now();
        codecNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        jsonNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // Each iteration runs a full batch on both sides, so 10 iterations make 500 rounds.
    double rounds = static_cast<double>(state.iterations()) * kBatch;
    state.counters["codec_ns"] = codecNs / rounds;
    state.counters["cjson_ns"] = jsonNs / rounds;
    state.counters["ratio"] = codecNs / jsonNs;  // below 1: the codec is faster than cjson
}

void BM_PbDecodeEncode(benchmark::State& s) {
    Round(s, "pb_round", "PB_BIN");
}
void BM_PbDataAsJson(benchmark::State& s) {
    Round(s, "pb_json_round", "PB_JSON");
}
void BM_SprotoDecodeEncode(benchmark::State& s) {
    Round(s, "sp_round", "SP_BIN");
}
void BM_SprotoDataAsJson(benchmark::State& s) {
    Round(s, "sp_json_round", "SP_JSON");
}
// Both names must belong to the same source message, or the ratio would compare different data.
void BM_PbVsCjsonRatio(benchmark::State& s) {
    Ratio(s, "pb_round", "pb_json_round");
}
void BM_SprotoVsCjsonRatio(benchmark::State& s) {
    Ratio(s, "sp_round", "sp_json_round");
}

BENCHMARK(BM_PbDecodeEncode);
BENCHMARK(BM_PbDataAsJson);
BENCHMARK(BM_SprotoDecodeEncode);
BENCHMARK(BM_SprotoDataAsJson);
BENCHMARK(BM_PbVsCjsonRatio);
BENCHMARK(BM_SprotoVsCjsonRatio);

}  // namespace

BENCHMARK_MAIN();
