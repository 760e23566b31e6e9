#include "net/ScriptDelivery.h"

#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <utility>

#include "core/AppFacade.h"
#include "core/MainThreadDispatcher.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/LuaManager.h"
#include "net/SocketClient.h"

namespace hall {

namespace {

// A script error ends the event or frame that raised it, as any engine callback; the actions
// queued behind it in the same frame still run.
template <class F>
void AsCallback(const char* where, F&& action) {
    try {
        action();
    } catch (...) {
        if (engine::Engine* engine = engine::Engine::TryCurrent())
            engine->ReportCallbackError(where, std::current_exception());
    }
}

// The receive backlog of the hall (0) and room (1) connections; other indexes are not counted.
std::array<std::atomic<size_t>, 2> g_pendingReceive{};
std::atomic<size_t> g_receiveLimit{SocketClient::kMaxBacklogBytes};

std::atomic<size_t>* PendingOf(int32_t connect) {
    if (connect < 0 || static_cast<size_t>(connect) >= g_pendingReceive.size()) return nullptr;
    return &g_pendingReceive[static_cast<size_t>(connect)];
}

// Gives the frame's share of the backlog back once the queued action is gone, run or dropped.
struct PendingShare {
    std::atomic<size_t>* pending;
    size_t cost;
    ~PendingShare() { pending->fetch_sub(cost); }
};

}  // namespace

void ScriptDelivery::SetReceiveBacklogLimit(size_t bytes) {
    g_receiveLimit = bytes;
}

size_t ScriptDelivery::PendingReceiveBytes(int32_t connect) {
    std::atomic<size_t>* pending = PendingOf(connect);
    return pending ? pending->load() : 0;
}

bool ScriptDelivery::OnMainThread() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine && engine->IsMainThread();
}

void ScriptDelivery::PublishNow(const std::string& messageName) {
    CSFrameMessager::Notify(messageName, {});
}

void ScriptDelivery::QueueNotify(const std::string& messageName) {
    MainThreadDispatcher::QueueOnMainThread(
        [messageName] { AsCallback(messageName.c_str(), [&] { PublishNow(messageName); }); });
}

void ScriptDelivery::Notify(const std::string& messageName) {
    if (OnMainThread())
        PublishNow(messageName);
    else
        QueueNotify(messageName);
}

bool ScriptDelivery::QueueReceive(int32_t connect, uint32_t cmdId, std::vector<uint8_t> payload) {
    std::shared_ptr<PendingShare> share;
    if (std::atomic<size_t>* pending = PendingOf(connect)) {
        const size_t cost = payload.size() + SocketClient::kFrameOverheadBytes;
        size_t now = pending->load();
        do {
            if (now + cost > g_receiveLimit.load()) return false;
        } while (!pending->compare_exchange_weak(now, now + cost));
        share = std::make_shared<PendingShare>(pending, cost);
    }
    MainThreadDispatcher::QueueOnMainThread([connect, cmdId, payload = std::move(payload), share] {
        AsCallback(kReceiveFunction, [&] {
            if (!AppFacade::HasInstance()) return;
            auto* lua = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
            if (lua) lua->CallFunctionByReceive(kReceiveFunction, connect, cmdId, payload);
        });
    });
    return true;
}

}  // namespace hall
