#include "net/ScriptDelivery.h"

#include <exception>
#include <utility>

#include "core/AppFacade.h"
#include "core/MainThreadDispatcher.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/LuaManager.h"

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

}  // namespace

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

void ScriptDelivery::QueueReceive(int32_t connect, uint32_t cmdId, std::vector<uint8_t> payload) {
    MainThreadDispatcher::QueueOnMainThread([connect, cmdId, payload = std::move(payload)] {
        AsCallback(kReceiveFunction, [&] {
            if (!AppFacade::HasInstance()) return;
            auto* lua = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
            if (lua) lua->CallFunctionByReceive(kReceiveFunction, connect, cmdId, payload);
        });
    });
}

}  // namespace hall
