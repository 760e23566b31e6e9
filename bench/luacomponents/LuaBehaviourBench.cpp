// 1 000 script components whose modules subscribe "Update" to UpdateBeat, driven by the Lua
// manager's looper, against the same Lua functions called from a plain C loop over the raw
// C API, in the same run in alternating batches.
//   looper_us: one engine frame (the looper's UpdateBeat call, its LateUpdateBeat call with the
//              incremental GC step, and the engine's own frame work for the objects).
//   raw_us:    Ticker.Update(self, dt, dt) for every instance table, one lua_pcall each.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/ManagerKeys.h"
#include "core/ScriptScramble.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "lua/Binding.h"
#include "luacomponents/LuaBehaviour.h"
#include "luacomponents/LuaComponents.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"

using namespace hall;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kObjects = 1000;

// Running the script again keeps an existing Ticker table, because of the "or". The table is also
// left in a global, which the benchmark later reads to find Update. Each object gets its own table
// from New, and Awake subscribes that table, so a tick only adds 1 to a field.
const char* const kTicker = R"(
Ticker = Ticker or {}
function Ticker.New(go) return { n = 0 } end
function Ticker.Awake(self) UpdateBeat:Add(Ticker.Update, self) end
function Ticker.Update(self, dt, udt) self.n = self.n + 1 end
return Ticker
)";

// The stream is a temporary, so the file is flushed and closed by the end of the statement. Binary
// mode keeps the scrambled bytes free of newline translation.
void Write(const fs::path& path, const std::string& source) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << ScriptScramble::Scramble(source);
}

// The environment variable HALL_SOURCE_DIR wins over the compiled-in default. A file that cannot
// be opened gives an empty string.
std::string ReadSample(const std::string& relative) {
    const char* root = std::getenv("HALL_SOURCE_DIR");
    std::ifstream in(fs::path(root ? root : HALL_SOURCE_DIR_DEFAULT) / "content/sample/lua" / relative);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs as the lua_pcall message handler, before the stack unwinds, so the failing call is still in
// the trace. Level 1 leaves out the handler itself.
int Traceback(lua_State* L) {
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

void BM_LooperAgainstPlainLoop(benchmark::State& state) {
    engine::PlatformLog::SetEchoToStderr(false);
    std::string pattern = (fs::temp_directory_path() / "hall-bench-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX inside pattern, which is why a writable string is passed.
    fs::path dir = mkdtemp(pattern.data());
    Write(dir / "lua/BindingBootstrap.lua", ReadSample("BindingBootstrap.lua"));
    Write(dir / "lua/Main.lua", "function Main() end");
    Write(dir / "lua/UpdateHelp/FlistManager.lua", "FlistManager = {}");
    Write(dir / "lua/Ticker.lua", kTicker);
    {
        // The inner block destroys the engine before the directory with its scripts is removed.
        engine::Engine engine;
        engine.application().persistentDataPath = dir.string();
        RegisterLuaHost();
        RegisterLuaComponents();
        engine::GameObject::Create("Main");
        AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua);
        auto* manager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
        manager->InitStart();
        std::vector<LuaBehaviour*> behaviours;
        for (int i = 0; i < kObjects; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Ticker");
            // The object stays inactive while the component is added, so luaScript is already set
            // when SetActive(true) activates it.
            go->SetActive(false);
            auto* b = go->AddComponent<LuaBehaviour>();
            b->luaScript = "Ticker";
            go->SetActive(true);
            behaviours.push_back(b);
        }
        // These frames run before the timing starts, keeping start-up work out of the averages.
        engine.RunFrames(2);
        lua_State* L = manager->Lua()->L();
        lua_getglobal(L, "Ticker");
        lua_getfield(L, -1, "Update");
        // luaL_ref pops the function and returns an integer key, so the raw loop fetches it
        // without a lookup by name. The pop after it removes the Ticker table.
        int update = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pop(L, 1);

        double looper = 0, raw = 0;
        int64_t frames = 0;
        for (auto _ : state) {
            auto start = Clock::now();
            engine.RunFrame();
            looper += std::chrono::duration<double>(Clock::now() - start).count();
            start = Clock::now();
            int top = lua_gettop(L);
            // The handler sits at top + 1 for the whole loop: each successful lua_pcall removes
            // its function and three arguments and leaves no result, so the index stays valid.
            lua_pushcfunction(L, Traceback);
            for (LuaBehaviour* b : behaviours) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, update);
                b->luaObj.Push(L);
                lua_pushnumber(L, 1.0 / 30);
                lua_pushnumber(L, 1.0 / 30);
                if (lua_pcall(L, 3, 0, top + 1) != 0) std::abort();
            }
            lua_settop(L, top);
            raw += std::chrono::duration<double>(Clock::now() - start).count();
            ++frames;
        }
        // Done before AppFacade is cleared, because L comes from the manager held there.
        luaL_unref(L, LUA_REGISTRYINDEX, update);
        // Sums are in seconds: 0.05 s over 100 frames gives 500 us. The ratio needs no division,
        // since both sums cover the same frames.
        state.counters["looper_us"] = looper / frames * 1e6;
        state.counters["raw_us"] = raw / frames * 1e6;
        state.counters["ratio"] = looper / raw;
        AppFacade::Instance().Clear();
        engine.DestroyAllObjects(true);
    }
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_LooperAgainstPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
