// The UI event path against the plain work in the same run, in alternating batches; ratio is
// ours over the plain work.
//   BM_ClickToLuaHandler: Button::Press through EventUtil's forwarder into a Lua handler with
//                         two script arguments and the object, against the same Lua function
//                         called with three arguments through the raw C API.
//   BM_InjectedClick:     a click injected into the event system, hit-tested among N elements
//                         and delivered in the next frame, against an empty frame plus the raw
//                         call.
//   BM_HitTest:           the hit test of one point against N rectangles of a canvas, against a
//                         loop over the same screen rectangles kept in an array; the point on
//                         the top-most button, or (miss) on none, so that every one is tried.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/UiRaycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "lua/Binding.h"
#include "ui/EventUtil.h"
#include "ui/Ui.h"

using namespace hall;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* const kHandler = "count = 0\nfunction Handler(a, b, go) count = count + a end\n";

// A canvas with `count` buttons in a grid; the last one (drawn on top) is bound.
struct Scene {
    explicit Scene(int count) {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = engine::GameObject::Create("B" + std::to_string(i));
            go->transform()->SetParent(canvas->transform(), false);
            auto* rect = go->AddComponent<engine::RectTransform>();
            engine::Vector2 anchor{0.05f + 0.09f * static_cast<float>(i % 10),
                                   0.05f + 0.09f * static_cast<float>(i / 10 % 10)};
            rect->SetAnchorMin(anchor);
            rect->SetAnchorMax(anchor);
            rect->SetSizeDelta({100, 60});
            go->AddComponent<engine::Image>();
            button = go->AddComponent<engine::Button>();
            rects.push_back(engine::RectTransformUtility::ScreenRect(*rect));
        }
        point = {rects.back().x + 10, rects.back().y + 10};
        RegisterUi();
        lua.OpenBindings();
        lua.DoString(kHandler);
        lua.SetGlobal("target", lua::Value(button->gameObject()));
        lua.DoString("EventUtil.AddClick(target, Handler, {1, 'x'})");
        lua_getglobal(lua.L(), "Handler");
        handlerRef = luaL_ref(lua.L(), LUA_REGISTRYINDEX);
    }
    ~Scene() { luaL_unref(lua.L(), LUA_REGISTRYINDEX, handlerRef); }

    void RawCall() {
        lua_State* L = lua.L();
        lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef);
        lua_pushnumber(L, 1);
        lua_pushstring(L, "x");
        lua_pushlightuserdata(L, button);
        if (lua_pcall(L, 3, 0, 0) != 0) std::abort();
    }

    engine::Engine engine;
    lua::State lua;
    engine::Button* button = nullptr;
    std::vector<engine::Rect> rects;
    engine::Vector2 point;
    int handlerRef = LUA_NOREF;
};

void BM_ClickToLuaHandler(benchmark::State& state) {
    Scene scene(1);
    constexpr int kBatch = 2000;
    double ours = 0, raw = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            scene.RawCall();
        raw += Seconds(start);
        start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            scene.button->Press();
        ours += Seconds(start);
        calls += kBatch;
    }
    state.counters["ours_ns"] = ours / calls * 1e9;
    state.counters["raw_ns"] = raw / calls * 1e9;
    state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_ClickToLuaHandler)->Unit(benchmark::kMillisecond);

void BM_InjectedClick(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    auto events = engine::EventSystem::Current();
    constexpr int kBatch = 200;
    double ours = 0, plain = 0;
    int64_t clicks = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            scene.engine.RunFrame();
            scene.RawCall();
        }
        plain += Seconds(start);
        start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            events->Click(scene.point);
            scene.engine.RunFrame();
        }
        ours += Seconds(start);
        clicks += kBatch;
    }
    state.counters["ours_us"] = ours / clicks * 1e6;
    state.counters["plain_us"] = plain / clicks * 1e6;
    state.counters["ratio"] = ours / plain;
    state.SetLabel(std::to_string(state.range(0)) + " elements");
}
BENCHMARK(BM_InjectedClick)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    const bool miss = state.range(1) != 0;
    if (miss) scene.point = {1, 1};
    constexpr int kBatch = 200;
    double ours = 0, plain = 0;
    int64_t tests = 0;
    size_t sink = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            const engine::Rect* top = nullptr;
            for (const auto& r : scene.rects)
                if (r.Contains(scene.point)) top = &r;
            sink += top != nullptr;
            benchmark::DoNotOptimize(top);
        }
        plain += Seconds(start);
        start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            sink += engine::UiRaycaster::RaycastTop(scene.point) != nullptr;
        ours += Seconds(start);
        tests += kBatch;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["ours_ns"] = ours / tests * 1e9;
    state.counters["plain_ns"] = plain / tests * 1e9;
    state.counters["ratio"] = ours / plain;
    state.SetLabel(std::to_string(state.range(0)) + " elements" + (miss ? ", miss" : ""));
}
BENCHMARK(BM_HitTest)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
