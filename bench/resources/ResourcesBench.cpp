// Bundles and templates, each against the plain work it stands on, measured in the same run:
// opening a bundle against reading its bytes from a file, loading templates against reading
// and parsing their JSON, instantiating against building the same objects by hand; and the
// frame times while a large bundle loads asynchronously. Ratios are the "ratio_*" counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "core/GameDebug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/ComponentFactory.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/RectTransform.h"
#include "resources/ResourceManager.h"

using namespace hall;
using namespace hall::engine;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);  // PngEncode.cpp

namespace {

// The component that the template JSON names; its two fields give the loader one integer and one
// string to set per object.
struct Tag : Component {
    int value = 0;
    std::string label;
};

// The bundles of this run, removed at its end.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("hall-bench-" + std::to_string(std::random_device{}()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() {
        // With an error_code, remove_all reports a failure instead of throwing, so the destructor
        // cannot end the program when a file resists removal.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& Folder() {
    // Made on the first call and destroyed after main returns. The benchmarks share this folder,
    // so each must keep its own file name in it.
    static TempFolder folder;
    return folder.path;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the bytes are out of its
    // buffer before a later ReadFile opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // A short read leaves a shorter vector rather than a tail of zeros.
    bytes.resize(got);
    return bytes;
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Builds a flat tree: object 1 is the root and the others are its direct children, so
// TemplateText(10) gives a root with nine children. Type and field names must match those in
// RegisterTag.
std::string TemplateText(int objects) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= objects; ++i) {
        nlohmann::json o = {
            {"id", i},
            {"name", "Item" + std::to_string(i)},
            {"layer", 5},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {64, 64}}}},
            {"components", {{{"type", "Tag"}, {"fields", {{"value", i}, {"label", "card"}}}}}}};
        if (i > 1) o["parent"] = 1;
        list.push_back(o);
    }
    return nlohmann::json{{"objects", list}}.dump();
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Average seconds per call, with everything f does counted, cleanup included. runs must be above
// zero, because it is the divisor.
template <class F>
double TimePerRun(int runs, F&& f) {
    auto start = Clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    return Seconds(Clock::now() - start) / runs;
}

void RegisterTag() {
    ComponentFactory::Instance().Register<Tag>("Tag").Field("value", &Tag::value).Field("label", &Tag::label);
}

// 1 000 small assets: open the bundle from its file and list the names.
void BM_OpenBundleOf1000Assets(benchmark::State& state) {
    Engine engine;
    std::vector<BundleSourceEntry> entries;
    // Sizes run from 200 to 299 bytes, each entry one repeated letter: entry 27 holds 227 times
    // 'b'.
    for (int i = 0; i < 1000; ++i)
        entries.push_back({"ui/text/entry" + std::to_string(i) + ".txt", AssetType::TextAsset,
                           Bytes(std::string(static_cast<size_t>(200 + i % 100), 'a' + i % 26))});
    fs::path file = Folder() / "small1000";
    WriteFile(file, WriteBundle("small1000", entries));
    size_t names = 0;
    for (auto _ : state) {
        std::string error;
        AssetBundle* bundle = AssetBundle::LoadFromMemory(ReadFile(file), "small1000", error);
        names += bundle->AssetNames().size();
        // Unloading in each pass leaves one bundle of this name open at a time. No asset was
        // loaded from it, only names were listed.
        bundle->Unload(false);
    }
    benchmark::DoNotOptimize(names);
    // The ratios come from these separate passes, not from the state loop above, whose time goes
    // into the library's own report.
    int runs = 2000;
    double open = TimePerRun(runs, [&] {
        std::string error;
        AssetBundle* bundle = AssetBundle::LoadFromMemory(ReadFile(file), "small1000", error);
        benchmark::DoNotOptimize(bundle->AssetNames().size());
        bundle->Unload(false);
    });
    double read = TimePerRun(runs, [&] { benchmark::DoNotOptimize(ReadFile(file).size()); });
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    state.counters["ratio_open_and_read_vs_read"] = open / read;
    // Opening includes a file read, so that is taken off first: 30 us to open and 10 us to read
    // give 2 here and 3 in the counter above.
    state.counters["ratio_open_only_vs_read"] = (open - read) / read;
}
BENCHMARK(BM_OpenBundleOf1000Assets)->Unit(benchmark::kMicrosecond);

// 100 object templates of 10 objects each: open and load them all.
void BM_Load100Templates(benchmark::State& state) {
    Engine engine;
    RegisterTag();
    std::vector<BundleSourceEntry> entries;
    // Kept beside the bundle so that the parse baseline works on the very strings the bundle
    // holds.
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i) {
        texts.push_back(TemplateText(10));
        entries.push_back(
            {"ui/tpl" + std::to_string(i) + ".tpl", AssetType::GameObject, Bytes(texts.back())});
    }
    fs::path file = Folder() / "templates100";
    WriteFile(file, WriteBundle("templates100", entries));
    // One unit of work for both the state loop and the ratio passes: read, open, load every
    // template, unload.
    auto loadAll = [&] {
        std::string error;
        AssetBundle* bundle = AssetBundle::LoadFromMemory(ReadFile(file), "templates100", error);
        benchmark::DoNotOptimize(bundle->LoadAllAssets(AssetType::GameObject).size());
        bundle->Unload(true);
    };
    for (auto _ : state)
        loadAll();
    int runs = 50;
    double ours = TimePerRun(runs, loadAll);
    double read = TimePerRun(runs, [&] { benchmark::DoNotOptimize(ReadFile(file).size()); });
    // This baseline reads the file as well, so the second ratio has the read on both sides and
    // shows what loading costs beyond reading and parsing.
    double parse = TimePerRun(runs, [&] {
        auto bytes = ReadFile(file);
        for (const auto& t : texts)
            benchmark::DoNotOptimize(nlohmann::json::parse(t).size());
    });
    state.counters["ratio_vs_read"] = ours / read;
    state.counters["ratio_vs_read_and_json_parse"] = ours / parse;
}
BENCHMARK(BM_Load100Templates)->Unit(benchmark::kMillisecond);

// 10 000 copies of a template of one object with a rectangle and a component.
void BM_Instantiate10000(benchmark::State& state) {
    Engine engine;
    RegisterTag();
    std::string error;
    ObjectTemplate tpl(ObjectTreeData::Parse(TemplateText(1), ObjectTreeData::Shape::Template, error));
    auto instantiate = [&] {
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(Instantiate(tpl));
    };
    // The same objects built by hand: create, rectangle, component with its fields.
    auto byHand = [&] {
        // Layer, rectangle and Tag values repeat what TemplateText(1) writes; change one and the
        // other must follow, or the ratio compares different objects. The object stays inactive
        // until its fields are set.
        for (int i = 0; i < 10000; ++i) {
            GameObject* go = GameObject::Create("Item1");
            go->SetLayer(5);
            go->SetActive(false);
            auto* rect = go->AddComponent<RectTransform>();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetSizeDelta({64, 64});
            auto* tag = go->AddComponent<Tag>();
            tag->value = 1;
            tag->label = "card";
            go->SetActive(true);
            benchmark::DoNotOptimize(go);
        }
    };
    for (auto _ : state) {
        instantiate();
        // Teardown is kept out of the timing, and it stops 10 000 more objects from piling up with
        // each pass.
        state.PauseTiming();
        engine.DestroyAllObjects(true);
        engine.RunFrame();
        state.ResumeTiming();
    }
    double ours = 0, plain = 0;
    // The two ways take turns, so a slow spell of the machine tends to touch both. Both sums cover
    // five rounds, so the count cancels in the ratio.
    for (int r = 0; r < 5; ++r) {
        ours += TimePerRun(1, instantiate);
        engine.DestroyAllObjects(true);
        engine.RunFrame();
        plain += TimePerRun(1, byHand);
        engine.DestroyAllObjects(true);
        engine.RunFrame();
    }
    state.counters["ratio_vs_hand_built"] = ours / plain;
}
BENCHMARK(BM_Instantiate10000)->Unit(benchmark::kMillisecond);

// A large bundle (sprites, templates, text) loaded through the resource manager while the
// frame loop runs: the distribution of frame times, against the 30 fps frame budget.
void BM_FrameTimesDuringLargeLoad(benchmark::State& state) {
    // A fixed seed gives the same pixels, and so the same sprites, in every run.
    std::mt19937 random(7);
    std::vector<BundleSourceEntry> entries;
    // Noise compresses badly: the sprites make the bundle large.
    for (int i = 0; i < 120; ++i) {
        int side = 256;
        std::vector<uint8_t> png;
        {
            // 256 * 256 * 4 is 262 144 bytes of noise per sprite, about 31 MB of raw pixels over
            // all 120. The inner block frees each raw buffer before the next is made.
            std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
            for (auto& b : rgba)
                b = static_cast<uint8_t>(random());
            png = EncodePng(side, side, rgba);
        }
        entries.push_back({"big/sprite" + std::to_string(i) + ".png", AssetType::Sprite, std::move(png)});
    }
    for (int i = 0; i < 100; ++i)
        entries.push_back(
            {"big/tpl" + std::to_string(i) + ".tpl", AssetType::GameObject, Bytes(TemplateText(20))});
    for (int i = 0; i < 40; ++i)
        entries.push_back({"big/blob" + std::to_string(i) + ".bytes", AssetType::TextAsset,
                           std::vector<uint8_t>(200000, static_cast<uint8_t>(i))});
    // The folder must agree with m_BaseDownloadingURL below, and the file name with the bundle
    // name given to LoadTemplate.
    fs::path file = Folder() / "res" / "big";
    WriteFile(file, WriteBundle("big", entries));

    // Cleared in each pass, so the figures after the loop describe the last one.
    std::vector<double> frames;
    for (auto _ : state) {
        Engine engine;
        RegisterTag();
        GameObject* main = GameObject::Create("Main");
        auto* rm = main->AddComponent<ResourceManager>();
        rm->m_BaseDownloadingURL = "file://" + (Folder() / "res").string() + "/";
        bool templatesDone = false;
        std::shared_ptr<AssetBundleRequest> sprites;
        rm->LoadTemplate("big", [&](const std::vector<Object*>&) { templatesDone = true; });
        frames.clear();
        // Two stages: the templates load first, then the sprites. sprites is null at the start, so
        // at least one frame is recorded and the percentiles have data; the cap of 100 000 frames
        // ends a load that never finishes.
        for (int i = 0; i < 100000 && !(templatesDone && sprites && sprites->isDone()); ++i) {
            auto start = Clock::now();
            engine.RunFrame();
            frames.push_back(Seconds(Clock::now() - start) * 1000);
            // Waits for the templates because at("big") needs the manager's entry to exist. The
            // request is made after the frame's time is noted, so the call itself counts in no
            // frame.
            if (!sprites && templatesDone)
                sprites =
                    rm->m_LoadedAssetBundles.at("big").m_AssetBundle->LoadAllAssetsAsync(AssetType::Sprite);
        }
    }
    // Sorts a copy, since the printout at the end needs the frames in the order they ran.
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    // The index is cut down to a whole number: with 200 frames, p99 is 0.99 * 199 = 197.01, so
    // entry 197.
    auto at = [&](double q) { return sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
    state.counters["bundle_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["p50_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = sorted.back();
    // The budget is 33.3 ms, so a slowest frame of 50 ms gives 1.5; the count below takes frames
    // above 66.7 ms.
    state.counters["ratio_max_vs_frame_budget"] = sorted.back() / (1000.0 / 30);
    int over = static_cast<int>(
        std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 2000.0 / 30; }));
    state.counters["frames_over_twice_budget"] = over;
    // The slowest frames, for the note: which phase of the load they belong to.
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i] > 1000.0 / 30) std::fprintf(stderr, "frame %zu took %.1f ms\n", i + 1, frames[i]);
}
// A single pass: left to choose, the library could call the function again with more iterations
// and build the large bundle anew each time.
BENCHMARK(BM_FrameTimesDuringLargeLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
