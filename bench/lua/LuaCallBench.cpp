// The binding against the raw Lua C API doing the same work, measured in the same run in
// alternating batches; ratio is the binding's time over the raw API's.
//   BM_CallLuaByName:   a Lua function found by dotted name ("Bench.add3"), called with three
//                       numbers through the traceback handler, its number result read back.
//                       Typed path (State::Call), value-list path (CallFunction) returning
//                       its results, and the value list into a results vector the caller
//                       keeps between calls.
//   BM_BoundMethod:     obj:Add(1) from a Lua loop on an engine component (handle checked for
//                       liveness on every call) and on a shell object, against a raw userdata
//                       method (luaL_checkudata + luaL_checknumber).
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "lua/Binding.h"

using namespace hall;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 2000;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* const kScript =
    "Bench = {}\n"
    "function Bench.add3(a, b, c) return a + b + c end\n"
    "function Loop(obj, n) local s = 0 for i = 1, n do s = obj:Add(1) end return s end\n";

int Traceback(lua_State* L) {
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

// What the binding does for a call by name, written against the C API directly.
double RawCallByName(lua_State* L) {
    int top = lua_gettop(L);
    lua_pushcfunction(L, Traceback);
    lua_getfield(L, LUA_GLOBALSINDEX, "Bench");
    lua_pushstring(L, "add3");
    lua_rawget(L, -2);
    lua_remove(L, -2);
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
    lua_pushnumber(L, 3);
    if (lua_pcall(L, 3, 1, top + 1) != 0) std::abort();
    double r = lua_tonumber(L, -1);
    lua_settop(L, top);
    return r;
}

void BM_CallLuaByName(benchmark::State& state) {
    engine::Engine engine;
    lua::State lua;
    lua.DoString(kScript);
    lua_State* L = lua.L();
    const int64_t path = state.range(0);
    const std::vector<lua::Value> args = {lua::Value(1.0), lua::Value(2.0), lua::Value(3.0)};
    std::vector<lua::Value> results;
    double ours = 0, raw = 0, sink = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            sink += RawCallByName(L);
        raw += Seconds(start);
        start = Clock::now();
        if (path == 0) {
            for (int i = 0; i < kBatch; ++i)
                sink += *lua.Call<double>("Bench.add3", 1.0, 2.0, 3.0);
        } else if (path == 1) {
            for (int i = 0; i < kBatch; ++i)
                sink += lua.CallFunction("Bench.add3", args)->front().AsNumber();
        } else {
            for (int i = 0; i < kBatch; ++i) {
                lua.CallFunction("Bench.add3", args, results);
                sink += results.front().AsNumber();
            }
        }
        ours += Seconds(start);
        calls += kBatch;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["binding_ns"] = ours / calls * 1e9;
    state.counters["raw_ns"] = raw / calls * 1e9;
    state.counters["ratio"] = ours / raw;
    state.SetLabel(path == 0   ? "State::Call<double>"
                   : path == 1 ? "State::CallFunction(values)"
                               : "State::CallFunction(values, results)");
}
BENCHMARK(BM_CallLuaByName)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

class BenchCounter : public engine::Component {
  public:
    double Add(double n) { return total += n; }
    double total = 0;
};

struct ShellCounter {
    double Add(double n) { return total += n; }
    double total = 0;
};

struct RawCounter {
    double total = 0;
};

int RawAdd(lua_State* L) {
    auto* c = *static_cast<RawCounter**>(luaL_checkudata(L, 1, "RawCounter"));
    double n = luaL_checknumber(L, 2);
    lua_pushnumber(L, c->total += n);
    return 1;
}

void PushRawCounter(lua_State* L, RawCounter* counter) {
    *static_cast<RawCounter**>(lua_newuserdata(L, sizeof(RawCounter*))) = counter;
    if (luaL_newmetatable(L, "RawCounter")) {
        lua_newtable(L);
        lua_pushcfunction(L, RawAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

void BM_BoundMethod(benchmark::State& state) {
    engine::Engine engine;
    lua::State lua;
    lua.OpenBindings();
    lua.DoString(kScript);
    lua.Class<BenchCounter, engine::Component>("BenchCounter").Method("Add", &BenchCounter::Add);
    lua.Class<ShellCounter>("ShellCounter").Method("Add", &ShellCounter::Add);
    auto* component = engine::GameObject::Create("Counter")->AddComponent<BenchCounter>();
    auto shell = std::make_shared<ShellCounter>();
    RawCounter rawCounter;
    lua_State* L = lua.L();
    const bool engineObject = state.range(0) == 0;
    if (engineObject)
        lua.SetGlobal("ours", lua::Value(component));
    else
        lua.SetGlobal("ours", lua::Value::Shared(shell));
    PushRawCounter(L, &rawCounter);
    lua_setglobal(L, "raw");

    auto runLoop = [&](const char* global) {
        lua_getglobal(L, "Loop");
        lua_getglobal(L, global);
        lua_pushnumber(L, kBatch);
        if (lua_pcall(L, 2, 1, 0) != 0) std::abort();
        lua_pop(L, 1);
    };
    double ours = 0, raw = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        runLoop("raw");
        raw += Seconds(start);
        start = Clock::now();
        runLoop("ours");
        ours += Seconds(start);
        calls += kBatch;
    }
    state.counters["binding_ns"] = ours / calls * 1e9;
    state.counters["raw_ns"] = raw / calls * 1e9;
    state.counters["ratio"] = ours / raw;
    state.SetLabel(engineObject ? "engine component" : "shell object");
}
BENCHMARK(BM_BoundMethod)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
