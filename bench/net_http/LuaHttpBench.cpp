// 200 simultaneous LuaHttpMediator.AddRequest calls for 50 URLs of a loopback server until
// every Lua callback has its answer, against the same 50 fetches by libcurl's multi interface
// with at most 6 connections, in the same run in alternating batches.
//   ours_ms:  the scripts' requests, frames run back to back on the virtual clock (the
//             queued requests start one per five frames, so at 30 frames a second the same
//             work takes at least frames / 30 seconds; `frames` says how many it took).
//   raw_ms:   the plain multi interface, polled until every transfer is done.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "halldev/HttpRouteServer.h"
#include "lua/Binding.h"
#include "net/HttpRequestPool.h"
#include "net/HttpWorker.h"
#include "net/LuaHttpMediator.h"
#include "net/Net.h"

using namespace hall;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kUrls = 50;
constexpr int kRequests = 200;

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

double RawFetches(const std::vector<std::string>& urls) {
    auto start = Clock::now();
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 6L);
    std::vector<CURL*> handles;
    for (const std::string& url : urls) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_multi_add_handle(multi, easy);
        handles.push_back(easy);
    }
    int running = 1;
    while (running) {
        curl_multi_perform(multi, &running);
        if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    for (CURL* easy : handles) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_LuaRequestsAgainstPlainMulti(benchmark::State& state) {
    engine::PlatformLog::SetEchoToStderr(false);
    dev::HttpRouteServer server;
    std::vector<std::string> urls;
    for (int i = 0; i < kUrls; ++i) {
        std::string path = "/r" + std::to_string(i);
        server.Route(path, std::string(1024, 'x'));
        urls.push_back(server.Url(path));
    }
    engine::Engine engine;
    lua::State lua;
    RegisterNet();
    lua.OpenBindings();
    engine::GameObject* component = engine::GameObject::Create("GameComponent");
    component->AddComponent<LuaHttpMediator>();
    auto* pool = component->AddComponent<HttpRequestPool>();
    for (int i = 0; i < 6; ++i)
        pool->mGameHttpList.emplace_back(component->AddComponent<HttpWorker>());
    std::string script = "urls = {";
    for (const std::string& url : urls)
        script += "'" + url + "',";
    script += "} answers = 0 function answer() answers = answers + 1 end";
    lua.DoString(script);

    double ours = 0, raw = 0;
    int64_t iterations = 0, frames = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        lua.DoString(
            "answers = 0 for i = 1, " + std::to_string(kRequests) +
            " do LuaHttpMediator.AddRequest(urls[(i - 1) % #urls + 1], function() answer() end) end");
        int64_t first = engine.time().frameCount;
        while (lua.DoString("return answers")[0].AsNumber() < kRequests)
            engine.RunFrame();
        ours += std::chrono::duration<double>(Clock::now() - start).count();
        frames += engine.time().frameCount - first;
        while (!LuaHttpMediator::requestDic().empty())
            engine.RunFrame();
        raw += RawFetches(urls);
        ++iterations;
    }
    state.counters["ours_ms"] = ours / iterations * 1e3;
    state.counters["raw_ms"] = raw / iterations * 1e3;
    state.counters["ratio"] = ours / raw;
    state.counters["frames"] = static_cast<double>(frames) / iterations;
    engine.DestroyAllObjects(true);
}
BENCHMARK(BM_LuaRequestsAgainstPlainMulti)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
