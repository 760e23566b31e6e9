// What Lua sees of the update folder: the thread manager's queue.
#include "core/Message.h"
#include "lua/Binding.h"
#include "lua/LuaCallback.h"
#include "update/ThreadManager.h"
#include "update/Update.h"

namespace hall {

void RegisterUpdateLua(lua::State& s) {
    lua::StackGuard guard(s.L(), "RegisterUpdateLua");
    s.Class<ThreadEvent>("ThreadEvent")
        .Constructor<>()
        .Field("Key", &ThreadEvent::Key)
        .Field("evParams", &ThreadEvent::evParams);
    s.Class<NotiData>("NotiData")
        .ReadOnlyField("evName", &NotiData::evName)
        .Property("evParam", [](NotiData& d) { return BodyText(d.evParam); });
    s.Class<ThreadManager, engine::Component>("ThreadManager")
        .Method("AddEvent",
                [](ThreadManager& manager, const std::shared_ptr<ThreadEvent>& ev, lua::LuaCallback func) {
                    ThreadManager::Callback callback;
                    if (func) {
                        callback = [func](const NotiData& data) {
                            func.Call({lua::Value::Shared(std::make_shared<NotiData>(data))});
                        };
                    }
                    manager.AddEvent(ev ? *ev : ThreadEvent{}, std::move(callback));
                });
}

}  // namespace hall
