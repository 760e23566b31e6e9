// The update flow against the plain tools doing the same work, each ratio measured in one
// run: the first-run unpack against cp and unzip, an update of many small files against curl
// on one kept-alive connection (with the frame loop's longest frame), and Util.md5file
// against md5sum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/MainThreadDispatcher.h"
#include "core/ManagerKeys.h"
#include "core/ScriptScramble.h"
#include "core/Singletons.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "halldev/UpdateServer.h"
#include "hallpack/PackageCommand.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"
#include "update/ResourceUnpacker.h"
#include "update/ResourceUpdater.h"
#include "update/UpdateFlow.h"
#include "update/VersionChecker.h"

namespace fs = std::filesystem;
using namespace hall;
using Clock = std::chrono::steady_clock;

namespace {

// The start-up steps the update flow ends in; an unset one does nothing.
struct StepsStub : update::IStartUpSteps {
    std::function<void()> onResourcesReady, reloadAndInitialize, onUpdateFinished;
    void CheckResources() override {}
    void OnResourcesReady() override {
        if (onResourcesReady) onResourcesReady();
    }
    void ReloadAndInitialize() override {
        if (reloadAndInitialize) reloadAndInitialize();
    }
    void OnUpdateFinished() override {
        if (onUpdateFinished) onUpdateFinished();
    }
};

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string SourceDir() {
    const char* s = std::getenv("HALL_SOURCE_DIR");
    return s ? s : HALL_BENCH_SOURCE_DIR;
}

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(size, '\0');
    for (size_t i = 0; i < size; i += 4) {
        uint32_t v = rng();
        for (size_t k = 0; k < 4 && i + k < size; ++k)
            out[i + k] = static_cast<char>(v >> (8 * k));
    }
    return out;
}

struct Scratch {
    fs::path root;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "hall-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// A source tree with the sample's bootstrap and version-list module.
void WriteScripts(const fs::path& src) {
    Write(src / "lua/BindingBootstrap.lua",
          Text(fs::path(SourceDir()) / "content/sample/lua/BindingBootstrap.lua"));
    Write(src / "lua/UpdateHelp/FlistManager.lua",
          Text(fs::path(SourceDir()) / "content/sample/lua/UpdateHelp/FlistManager.lua"));
    Write(src / "lua/Main.lua", "function Main() end\n");
}

void Lists(const fs::path& src, const char* archives) {
    Write(src / "package.json",
          std::string(R"({"lists": [{"name": "loginflist", "prefixes": ["files/login/"]},)"
                      R"( {"name": "mainflist", "prefixes": [""]}], "archives": [)") +
              archives + "]}");
}

void Quiet() {
    engine::PlatformLog::SetEchoToStderr(false);
}

// 2 000 files, about 100 MB, a quarter of them (by count) inside two archives.
void BM_FirstRunUnpack(benchmark::State& state) {
    Quiet();
    Scratch s;
    fs::path src = s.root / "src";
    WriteScripts(src);
    Lists(src, R"("lua/packa", "lua/packb")");
    for (int i = 0; i < 1500; ++i)
        Write(src / "files" / ("res/f" + std::to_string(i / 100) + "/" + std::to_string(i) + ".bin"),
              RandomBytes(60'000, i));
    for (int i = 0; i < 497; ++i)
        Write(src / "lua" / (i % 2 ? "packa" : "packb") / ("m" + std::to_string(i) + ".lua"),
              "return '" + RandomBytes(20'000, 5000 + i).substr(0, 0) + std::string(20'000, 'a' + i % 26) +
                  "'\n");
    std::string pkg = (s.root / "content").string();
    if (pack::PackageCommand({src.string(), pkg}) != 0) {
        state.SkipWithError("package failed");
        return;
    }
    fs::path android = s.root / "content/android";
    for (auto _ : state) {
        engine::Engine::Options options;
        options.virtualClock = state.range(0) == 0;
        engine::Engine engine(options);
        engine.application().targetFrameRate = 30;
        engine.application().persistentDataPath = (s.root / "data").string();
        engine.application().streamingAssetsPath = pkg;
        engine::GameObject::Create("Main");
        bool done = false;
        StepsStub steps;
        steps.onResourcesReady = [&] { done = true; };
        update::UpdateFlow::SetStartUpSteps(&steps);
        auto* unpacker = ComponentSingleton<ResourceUnpacker>::Instance();
        fs::remove_all(s.root / "data");
        auto start = Clock::now();
        unpacker->CheckExtractResource();
        while (!done)
            engine.RunFrame();
        double ours = Seconds(start);

        fs::remove_all(s.root / "copy");
        start = Clock::now();
        std::string cmd = "cp -r '" + android.string() + "' '" + (s.root / "copy").string() + "' && cd '" +
                          (s.root / "copy/lua").string() + "' && for a in *.rs; do unzip -q -o -P '" +
                          content::kArchivePassword + "' \"$a\" && rm \"$a\"; done";
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("cp/unzip failed");
        double plain = Seconds(start);
        state.counters["ours_s"] = ours;
        state.counters["cp_unzip_s"] = plain;
        state.counters["ratio"] = ours / plain;
        engine.DestroyAllObjects(true);
    }
    update::UpdateFlow::ResetForTests();
}
BENCHMARK(BM_FirstRunUnpack)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("real_clock")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// 1 000 files of 4 KiB from the local content host, the frame loop at 30 frames a second
// (real_clock:1) or unpaced (real_clock:0).
void BM_UpdateThousandSmallFiles(benchmark::State& state) {
    Quiet();
    Scratch s;
    fs::path src = s.root / "src";
    WriteScripts(src);
    Lists(src, "");
    for (int i = 0; i < 1000; ++i)
        Write(src / "files" / ("files/main/" + std::to_string(i) + ".bin"), RandomBytes(4096, i));
    fs::create_directories(s.root / "host");
    dev::UpdateServer server({(s.root / "host").string(), 0, 0, {}});
    std::string error;
    if (!server.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string base = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    pack::PackageCommand({"--version", "1", src.string(), (s.root / "pkg").string()});
    for (int i = 0; i < 1000; ++i)
        Write(src / "files" / ("files/main/" + std::to_string(i) + ".bin"), RandomBytes(4096, 10'000 + i));
    pack::PublishCommand({"--version", "2", "--base-url", base, src.string(), (s.root / "host").string()});
    std::string config;
    for (int i = 0; i < 1000; ++i)
        config +=
            "url = \"" + base + "2/files/main/" + std::to_string(i) + ".bin\"\noutput = \"/dev/null\"\n";
    Write(s.root / "curl.conf", config);

    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(s.root / "data");
        fs::copy(s.root / "pkg/android", s.root / "data", fs::copy_options::recursive);
        engine::Engine::Options options;
        options.virtualClock = state.range(0) == 0;
        engine::Engine engine(options);
        engine.application().targetFrameRate = 30;
        engine.application().persistentDataPath = (s.root / "data").string();
        Const::ResetForTests();
        Const::WebUrl = base + "service/sync/resversion?";
        Const::masterAddress = "127.0.0.1:" + std::to_string(server.MasterPort());
        RegisterLuaHost();
        engine::GameObject::Create("Main");
        engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
        AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua);
        AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua)->InitStart();
        bool done = false;
        StepsStub steps;
        steps.onUpdateFinished = [&] { done = true; };
        steps.reloadAndInitialize = [&] { done = true; };
        update::UpdateFlow::SetStartUpSteps(&steps);
        engine.RunFrames(2);
        state.ResumeTiming();

        // The update itself (the version check before it waits a frame per request).
        auto start = Clock::now();
        ComponentSingleton<ResourceUpdater>::Instance()->StartUpdate(
            {{"mainflist", {"2", base + "2/mainflist.txt"}}});
        double longest = 0;
        while (!done && Seconds(start) < 120) {
            auto frame = Clock::now();
            engine.RunFrame();
            longest = std::max(longest, Seconds(frame));
        }
        double ours = Seconds(start);
        start = Clock::now();
        if (std::system(("curl -s -K '" + (s.root / "curl.conf").string() + "'").c_str()) != 0)
            state.SkipWithError("curl failed");
        double plain = Seconds(start);
        state.counters["ours_s"] = ours;
        state.counters["curl_s"] = plain;
        state.counters["ratio"] = ours / plain;
        state.counters["longest_frame_ms"] = longest * 1000;
        state.counters["frame_target_ms"] = 1000.0 / 30;
        state.counters["updated"] = done;
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine.DestroyAllObjects(true);
    }
    update::UpdateFlow::ResetForTests();
    server.Stop();
}
BENCHMARK(BM_UpdateThousandSmallFiles)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("real_clock")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_Md5FileAgainstMd5sum(benchmark::State& state) {
    Scratch s;
    fs::path file = s.root / "big.bin";
    {
        std::ofstream out(file, std::ios::binary);
        std::string block = RandomBytes(1 << 20, 7);
        for (int i = 0; i < 200; ++i)
            out << block;
    }
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(Util::md5file(file.string()));
        double ours = Seconds(start);
        start = Clock::now();
        if (std::system(("md5sum '" + file.string() + "' > /dev/null").c_str()) != 0)
            state.SkipWithError("md5sum");
        double plain = Seconds(start);
        state.counters["ours_s"] = ours;
        state.counters["md5sum_s"] = plain;
        state.counters["speed_vs_md5sum"] = plain / ours;
    }
}
BENCHMARK(BM_Md5FileAgainstMd5sum)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
