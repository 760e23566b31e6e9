// End to end: halldev's hall server writes 64-byte frames as fast as the socket takes them
// (its burst mode); we measure the frames per second that reach the Lua receive function
// through GameCenter, HallProtocol, the main-thread dispatcher and LuaManager, and the delay
// from a frame's arrival (its hand-over by the analyse thread) to its Lua call, median and
// 99th percentile. The same stream read by a SocketClient whose listener only counts is
// measured in the same run as the ceiling (ratio_vs_socket).
//
// Flood: 4 bursts of 100 000 frames asked for at once, more than Lua takes per second, so the
// delay there is the backlog; Unpaced runs the frame loop back to back, Paced60 one frame
// every 1/60 s of real time. Steady60: one burst of 2 000 frames asked for in every frame of a
// 60 fps loop (120 000 frames/s offered), the delay read against the frame period (frame_ms).
// A flood that large passes the connections' backlog limits, which close such a peer; the
// benchmark lifts them (kBenchBacklog) to measure the throughput behind them.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/MainThreadDispatcher.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "halldev/GameServer.h"
#include "halldev/SampleProtocol.h"
#include "lua/Binding.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"
#include "net/GameCenter.h"
#include "net/Net.h"
#include "net/ScriptDelivery.h"

using namespace hall;
namespace p = hall::dev::protocol;
using Clock = std::chrono::steady_clock;

namespace {

struct Load {
    int burst;             // 64-byte frames per echo request, in one write
    int requests;          // echo requests
    bool requestPerFrame;  // one request per engine frame, else all at once
    double frameSeconds;   // real time per engine frame; 0 runs frames back to back
    int Frames() const { return requests * (burst + 1); }
};

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::vector<int64_t> g_calledNs;  // main thread only

int StampCall(lua_State*) {
    g_calledNs.push_back(NowNs());
    return 0;
}

// Stands in front of GameCenter on the hall connection and notes when each frame is handed
// over; everything is passed on unchanged.
class ArrivalStamps : public ISocketListener {
  public:
    explicit ArrivalStamps(size_t expected) { m_arrivedNs.reserve(expected); }
    void OnSocketConnectSuccess(SocketClient& c) override {
        GameCenter::GetInstance().OnSocketConnectSuccess(c);
    }
    void OnSocketDisConnect(SocketClient& c) override { GameCenter::GetInstance().OnSocketDisConnect(c); }
    void OnSocketConnectTimout(SocketClient& c) override {
        GameCenter::GetInstance().OnSocketConnectTimout(c);
    }
    bool didReceiveMessage(SocketClient& c, uint32_t cmd, std::vector<uint8_t> payload,
                           int32_t length) override {
        // Only the analyse thread writes; the main thread reads an entry after the frame's
        // Lua call, which the dispatcher's lock orders after this write.
        m_arrivedNs.push_back(NowNs());
        return GameCenter::GetInstance().didReceiveMessage(c, cmd, std::move(payload), length);
    }
    void recvLastHeartDate(SocketClient&) override {}
    const std::vector<int64_t>& Arrived() const { return m_arrivedNs; }

  private:
    std::vector<int64_t> m_arrivedNs;
};

// The ceiling: the same stream into a listener that only counts.
class CountingListener : public ISocketListener {
  public:
    void OnSocketConnectSuccess(SocketClient&) override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_connected = true;
        m_wake.notify_all();
    }
    void OnSocketDisConnect(SocketClient&) override {}
    void OnSocketConnectTimout(SocketClient&) override {}
    bool didReceiveMessage(SocketClient&, uint32_t, std::vector<uint8_t>, int32_t) override {
        if (++m_frames == m_expected) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_wake.notify_all();
        }
        return true;
    }
    void recvLastHeartDate(SocketClient&) override {}

    void Expect(int frames) { m_expected = frames; }
    bool WaitConnected() {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_wake.wait_for(lock, std::chrono::seconds(10), [&] { return m_connected; });
    }
    bool WaitFrames() {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_wake.wait_for(lock, std::chrono::seconds(60), [&] { return m_frames.load() >= m_expected; });
    }

  private:
    std::mutex m_lock;  // guards m_connected; with m_wake
    std::condition_variable m_wake;
    bool m_connected = false;
    std::atomic<int> m_frames{0};
    std::atomic<int> m_expected{0};
};

constexpr size_t kBenchBacklog = size_t{1} << 30;

std::unique_ptr<dev::GameServer> StartHall(int burst) {
    dev::GameServer::Options options;
    options.role = dev::GameServer::Role::Hall;
    options.ipv6 = false;
    options.fault = dev::FaultMode{dev::FaultMode::Kind::Burst, burst};
    auto server = std::make_unique<dev::GameServer>(options);
    std::string error;
    if (!server->Start(error)) return nullptr;
    return server;
}

void SendRequests(SocketClient& client, int count) {
    static const uint8_t kPayload[] = {'g', 'o'};
    for (int i = 0; i < count; ++i)
        client.SendMessage(static_cast<int32_t>(p::kEchoRequest), kPayload, 2);
}

// All requests at once: the most the socket side delivers.
double SocketCeilingSeconds(const Load& load) {
    auto server = StartHall(load.burst);
    if (!server) return 0;
    CountingListener listener;
    listener.Expect(load.Frames());
    auto client = SocketClient::Create(ServerInfo{"127.0.0.1", server->Port(), false}, "Hall");
    client->heartInterval = 600000;
    client->SetBacklogLimit(kBenchBacklog);
    client->Regiester(&listener);
    client->startConnect();
    if (!listener.WaitConnected()) return 0;
    auto start = Clock::now();
    SendRequests(*client, load.requests);
    bool all = listener.WaitFrames();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    client->Closed();
    return all ? seconds : 0;
}

double Percentile(std::vector<int64_t> values, double q) {
    if (values.empty()) return 0;
    size_t at = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return static_cast<double>(values[at]);
}

void RunEndToEnd(benchmark::State& state, const Load& load) {
    engine::PlatformLog::SetEchoToStderr(false);
    GameDebug::SetIsDebug(false);
    const int frames = load.Frames();
    // The ceiling only means something for a flood: a paced load is limited by its pacing.
    double ceiling = load.requestPerFrame ? 0 : SocketCeilingSeconds(load);

    engine::Engine engine;
    engine::GameObject::Create("Main");
    engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
    RegisterLuaHost();
    RegisterNet();
    AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua);
    auto* luaManager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
    lua_State* L = luaManager->Lua()->L();
    lua_pushcfunction(L, StampCall);
    lua_setglobal(L, "StampCall");
    luaManager->Lua()->DoString(R"lua(
        ProxyManager = { bytes = 0 }
        function ProxyManager.OnReceiveSocketRawData(connect, cmd, payload)
            StampCall()
            ProxyManager.bytes = ProxyManager.bytes + #payload
        end
    )lua");

    auto server = StartHall(load.burst);
    if (!server) {
        state.SkipWithError("halldev hall server did not start");
        return;
    }
    for (auto _ : state) {
        g_calledNs.clear();
        g_calledNs.reserve(frames);
        ArrivalStamps stamps(frames);
        GameCenter& center = GameCenter::GetInstance();
        center.connectHallServer("127.0.0.1", server->Port(), false, 600000, 600000);
        center.Hall()->Regiester(&stamps);
        center.Hall()->SetBacklogLimit(kBenchBacklog);
        ScriptDelivery::SetReceiveBacklogLimit(kBenchBacklog);
        auto connectDeadline = Clock::now() + std::chrono::seconds(10);
        while (center.IsHallConnected() != 1 && Clock::now() < connectDeadline)
            engine.RunFrame();

        auto start = Clock::now();
        int sent = 0;
        if (!load.requestPerFrame) {
            SendRequests(*center.Hall(), load.requests);
            sent = load.requests;
        }
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(load.frameSeconds));
        auto nextFrame = start;
        auto deadline = start + std::chrono::seconds(120);
        while (g_calledNs.size() < static_cast<size_t>(frames) && Clock::now() < deadline) {
            if (sent < load.requests) {
                SendRequests(*center.Hall(), 1);
                ++sent;
            }
            if (load.frameSeconds > 0) {
                nextFrame += period;
                std::this_thread::sleep_until(nextFrame);
            }
            engine.RunFrame();
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        center.CloseHallConnect();
        ScriptDelivery::SetReceiveBacklogLimit(SocketClient::kMaxBacklogBytes);

        size_t n = std::min(g_calledNs.size(), stamps.Arrived().size());
        std::vector<int64_t> delays(n);
        for (size_t i = 0; i < n; ++i)
            delays[i] = g_calledNs[i] - stamps.Arrived()[i];
        if (n < static_cast<size_t>(frames)) state.SkipWithError("not every frame reached Lua in time");
        state.counters["frames"] = static_cast<double>(n);
        state.counters["frames_per_s"] = static_cast<double>(n) / seconds;
        state.counters["delay_median_us"] = Percentile(delays, 0.5) / 1000.0;
        state.counters["delay_p99_us"] = Percentile(delays, 0.99) / 1000.0;
        state.counters["frame_ms"] = load.frameSeconds * 1000.0;
        if (ceiling > 0) {
            state.counters["socket_frames_per_s"] = frames / ceiling;
            state.counters["ratio_vs_socket"] = (static_cast<double>(n) / seconds) / (frames / ceiling);
        }
    }
    server.reset();
    AppFacade::Instance().Clear();
    engine.DestroyAllObjects(true);
    engine::PlatformLog::SetEchoToStderr(true);
}

void BM_FramesToLua_FloodUnpaced(benchmark::State& state) {
    RunEndToEnd(state, Load{100000, 4, false, 0});
}

void BM_FramesToLua_FloodPaced60(benchmark::State& state) {
    RunEndToEnd(state, Load{100000, 4, false, 1.0 / 60.0});
}

void BM_FramesToLua_Steady60(benchmark::State& state) {
    RunEndToEnd(state, Load{2000, 120, true, 1.0 / 60.0});
}

}  // namespace

BENCHMARK(BM_FramesToLua_FloodUnpaced)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesToLua_FloodPaced60)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesToLua_Steady60)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
