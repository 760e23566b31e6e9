// What Lua sees of the update folder: the thread manager's queue.
#include "core/Message.h"
#include "lua/Binding.h"
#include "lua/LuaCallback.h"
#include "update/ThreadManager.h"
#include "update/Update.h"

namespace hall {

void RegisterUpdateLua(lua::State& s) {
    // Checks this function's use of the Lua stack under the name given here.
    lua::StackGuard guard(s.L(), "RegisterUpdateLua");
    s.Class<ThreadEvent>("ThreadEvent")
        .Doc(
            "One request for the thread manager: \"UpdateDownload\" with {url, local path}, or "
            "\"UpdateExtract\".")
        .Constructor<>()
        .Doc("ThreadEvent(): an empty request.")
        .Field("Key", &ThreadEvent::Key)
        .Doc("The request's kind.")
        .Field("evParams", &ThreadEvent::evParams)
        .Doc("The request's texts.");
    s.Class<NotiData>("NotiData")
        .Doc("A result of the thread manager.")
        .ReadOnlyField("evName", &NotiData::evName)
        .Doc("The result's name (also published through the facade).")
        .Property("evParam", [](NotiData& d) { return BodyText(d.evParam); })
        .Doc("The result's body as text.");
    s.Class<ThreadManager, engine::Component>("ThreadManager")
        .Doc("Downloads and extracts on a worker thread; results come back on the main thread in order.")
        .Method("AddEvent",
                [](ThreadManager& manager, const std::shared_ptr<ThreadEvent>& ev, lua::LuaCallback func) {
                    // Stays empty when Lua passes no function; the request is queued all the same.
                    ThreadManager::Callback callback;
                    if (func) {
                        // The lambda holds its own copy of func, because results arrive after this
                        // call has returned.
                        callback = [func](const NotiData& data) {
                            // Lua may keep noti after the callback ends, while data is only a
                            // reference for the length of the call. Each result is therefore
                            // copied into a shared object of its own.
                            func.Call({lua::Value::Shared(std::make_shared<NotiData>(data))});
                        };
                    }
                    // A nil request becomes an empty ThreadEvent rather than a null dereference.
                    manager.AddEvent(ev ? *ev : ThreadEvent{}, std::move(callback));
                })
        .Doc("AddEvent(ev, func): queues a request; func(noti) gets each result.");
}

}  // namespace hall
