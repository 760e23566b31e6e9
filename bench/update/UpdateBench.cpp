// The update flow against the plain tools doing the same work, each ratio measured in one
// run: the first-run unpack against cp and unzip, an update of many small files against
// libcurl fetching and writing the same files over one kept-alive connection (each with the
// frame loop's longest frame), and Util.md5file against md5sum.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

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

// ext4 without a journal, as here, looks past every inode freed in the last half minute of a
// block group when it allocates one there: the folders under the root are spread over block
// groups (as top-level folders are), so that one round's deletions do not slow the next.
void SpreadSubfolders(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_TOPDIR_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
}

struct Scratch {
    fs::path root;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "hall-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        SpreadSubfolders(root);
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

// A first-run unpack of `files` files of `bytes` each, a quarter of them (by count) inside
// two archives; bytes 0 is the mix of 60 KB loose files and 20 KB scripts in the archives.
// The frame loop runs at 30 frames a second (real_clock:1) or unpaced (real_clock:0); ours is
// timed to the hand-over, the longest frame is reported against the target.
void BM_FirstRunUnpack(benchmark::State& state) {
    Quiet();
    const int files = static_cast<int>(state.range(0));
    const size_t bytes = static_cast<size_t>(state.range(1));
    Scratch s;
    fs::path src = s.root / "src";
    WriteScripts(src);
    Lists(src, R"("lua/packa", "lua/packb")");
    const int loose = files * 3 / 4;
    for (int i = 0; i < loose; ++i)
        Write(src / "files" / ("res/f" + std::to_string(i / 100) + "/" + std::to_string(i) + ".bin"),
              RandomBytes(bytes ? bytes : 60'000, i));
    for (int i = loose; i < files - 3; ++i)
        Write(src / "lua" / (i % 2 ? "packa" : "packb") / ("m" + std::to_string(i) + ".lua"),
              "return '" + std::string(bytes ? bytes - 12 : 20'000, 'a' + i % 26) + "'\n");
    std::string pkg = (s.root / "content").string();
    if (pack::PackageCommand({src.string(), pkg}) != 0) {
        state.SkipWithError("package failed");
        return;
    }
    fs::path android = s.root / "content/android";
    int round = 0;
    for (auto _ : state) {
        // Folders of its own each round (see BM_UpdateSmallFiles).
        const std::string r = std::to_string(round++);
        engine::Engine::Options options;
        options.virtualClock = state.range(2) == 0;
        engine::Engine engine(options);
        engine.application().targetFrameRate = 30;
        engine.application().persistentDataPath = (s.root / ("data" + r)).string();
        engine.application().streamingAssetsPath = pkg;
        engine::GameObject::Create("Main");
        bool done = false;
        Clock::time_point readyAt;  // the hand-over, not the end of its frame's wait
        StepsStub steps;
        steps.onResourcesReady = [&] {
            done = true;
            readyAt = Clock::now();
        };
        update::UpdateFlow::SetStartUpSteps(&steps);
        auto* unpacker = ComponentSingleton<ResourceUnpacker>::Instance();
        auto start = Clock::now();
        unpacker->CheckExtractResource();
        double longest = 0;
        while (!done) {
            auto frame = Clock::now();
            engine.RunFrame();
            longest = std::max(longest, Seconds(frame));
        }
        double ours = std::chrono::duration<double>(readyAt - start).count();

        start = Clock::now();
        std::string cmd = "cp -r '" + android.string() + "' '" + (s.root / ("copy" + r)).string() +
                          "' && cd '" + (s.root / ("copy" + r) / "lua").string() +
                          "' && for a in *.rs; do unzip -q -o -P '" + content::kArchivePassword +
                          "' \"$a\" && rm \"$a\"; done";
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("cp/unzip failed");
        double plain = Seconds(start);
        state.counters["ours_s"] = ours;
        state.counters["cp_unzip_s"] = plain;
        state.counters["ratio"] = ours / plain;
        state.counters["longest_frame_ms"] = longest * 1000;
        state.counters["frame_target_ms"] = 1000.0 / 30;
        engine.DestroyAllObjects(true);
    }
    update::UpdateFlow::ResetForTests();
}
BENCHMARK(BM_FirstRunUnpack)
    ->ArgsProduct({{200, 2000, 20000}, {4096, 8192}, {1}})
    ->Args({2000, 0, 1})
    ->Args({2000, 0, 0})
    ->ArgNames({"files", "bytes", "real_clock"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The anchor of an update: one libcurl handle fetching every URL over its one kept-alive
// connection and writing each body to its path (over the file there, as curl -o does).
bool CurlFetchAll(const std::vector<std::string>& urls, const std::vector<std::string>& paths) {
    CURL* easy = curl_easy_init();
    if (!easy) return false;
    auto body = +[](char* data, size_t size, size_t count, void* user) -> size_t {
        int fd = *static_cast<int*>(user);
        return ::write(fd, data, size * count) == static_cast<ssize_t>(size * count) ? size * count : 0;
    };
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, body);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    bool ok = true;
    for (size_t i = 0; i < urls.size() && ok; ++i) {
        int fd = ::open(paths[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            ok = false;
            break;
        }
        curl_easy_setopt(easy, CURLOPT_URL, urls[i].c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &fd);
        ok = curl_easy_perform(easy) == CURLE_OK;
        ok = ::close(fd) == 0 && ok;
    }
    curl_easy_cleanup(easy);
    return ok;
}

// An update of N files of 4 KiB from the local content host, every file changed, the frame
// loop at 30 frames a second (real_clock:1) or unpaced (real_clock:0), against libcurl
// fetching the same files over one connection and writing them over an installed copy
// ("ratio"; "ratio_new_files" against writing them as new files: on this machine's disk,
// freeing an old copy's blocks costs more than writing a new one).
// The installed state is a package unpacked and never updated (nothing recorded as verified);
// with resumed:1 the same update runs again after a run killed once every file was in place.
// Each round works in folders of its own, spread over block groups (see SpreadSubfolders), and
// nothing is deleted before the timed part.
void BM_UpdateSmallFiles(benchmark::State& state) {
    Quiet();
    const int count = static_cast<int>(state.range(0));
    Scratch s;
    fs::path src = s.root / "src";
    WriteScripts(src);
    Lists(src, "");
    auto name = [](int i) {
        return "files/main/d" + std::to_string(i / 1000) + "/" + std::to_string(i) + ".bin";
    };
    for (int i = 0; i < count; ++i)
        Write(src / "files" / name(i), RandomBytes(4096, i));
    fs::create_directories(s.root / "host");
    dev::UpdateServer server({(s.root / "host").string(), 0, 0, {}});
    std::string error;
    if (!server.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string base = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    pack::PackageCommand({"--version", "1", src.string(), (s.root / "pkg").string()});
    for (int i = 0; i < count; ++i)
        Write(src / "files" / name(i), RandomBytes(4096, 1'000'000 + i));
    pack::PublishCommand({"--version", "2", "--base-url", base, src.string(), (s.root / "host").string()});
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i)
        urls.push_back(base + "2/" + name(i));

    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string r = std::to_string(round++);
        fs::path data = s.root / ("data" + r);
        fs::copy(s.root / "pkg/android", data, fs::copy_options::recursive);
        fs::copy(s.root / "pkg/android", s.root / ("over" + r), fs::copy_options::recursive);
        std::vector<std::string> over, fresh;
        for (int i = 0; i < count; ++i) {
            over.push_back((s.root / ("over" + r) / name(i)).string());
            fresh.push_back((s.root / ("new" + r) / name(i)).string());
            fs::create_directories(fs::path(fresh.back()).parent_path());
        }
        engine::Engine::Options options;
        options.virtualClock = state.range(1) == 0;
        engine::Engine engine(options);
        engine.application().targetFrameRate = 30;
        engine.application().persistentDataPath = data.string();
        Const::ResetForTests();
        Const::WebUrl = base + "service/sync/resversion?";
        Const::masterAddress = "127.0.0.1:" + std::to_string(server.MasterPort());
        RegisterLuaHost();
        engine::GameObject::Create("Main");
        engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
        AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua);
        AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua)->InitStart();
        bool done = false;
        Clock::time_point finishedAt;  // the hand-over, not the end of its frame's wait
        StepsStub steps;
        steps.onUpdateFinished = [&] {
            done = true;
            finishedAt = Clock::now();
        };
        steps.reloadAndInitialize = steps.onUpdateFinished;
        update::UpdateFlow::SetStartUpSteps(&steps);
        engine.RunFrames(2);
        auto update = [&] {
            done = false;
            ComponentSingleton<ResourceUpdater>::Instance()->StartUpdate(
                {{"mainflist", {"2", base + "2/mainflist.txt"}}});
        };
        if (state.range(2)) {
            // Killed after the last file: the current list is still the old one.
            update();
            while (!done)
                engine.RunFrame();
            fs::copy_file(s.root / "pkg/android/mainflist.txt", data / "mainflist.txt",
                          fs::copy_options::overwrite_existing);
        }
        state.ResumeTiming();

        // The update itself, from the version list on.
        auto start = Clock::now();
        update();
        double longest = 0;
        while (!done && Seconds(start) < 300) {
            auto frame = Clock::now();
            engine.RunFrame();
            longest = std::max(longest, Seconds(frame));
        }
        double ours = std::chrono::duration<double>(finishedAt - start).count();
        start = Clock::now();
        if (!CurlFetchAll(urls, over)) state.SkipWithError("curl failed");
        double plain = Seconds(start);
        start = Clock::now();
        if (!CurlFetchAll(urls, fresh)) state.SkipWithError("curl failed");
        double plainNew = Seconds(start);
        state.counters["ours_s"] = ours;
        state.counters["curl_s"] = plain;
        state.counters["ratio"] = ours / plain;
        state.counters["curl_new_files_s"] = plainNew;
        state.counters["ratio_new_files"] = ours / plainNew;
        state.counters["longest_frame_ms"] = longest * 1000;
        state.counters["frame_target_ms"] = 1000.0 / 30;
        state.counters["updated"] = done;
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine.DestroyAllObjects(true);
    }
    update::UpdateFlow::ResetForTests();
    server.Stop();
}
BENCHMARK(BM_UpdateSmallFiles)
    ->ArgsProduct({{100, 1000, 10000}, {1}, {0}})
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 1})
    ->ArgNames({"files", "real_clock", "resumed"})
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
