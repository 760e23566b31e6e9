#include "luahost/ColliderTriggerEventLuaCallBack.h"

#include "engine/GameObject.h"

namespace hall {

void ColliderTriggerEventLuaCallBack::SetCallback(lua::LuaCallback& slot, lua::LuaCallback callback) {
    if (!callback.SameFunction(slot)) slot.Release();
    callback.SetOwner(this);
    slot = std::move(callback);
}

void ColliderTriggerEventLuaCallBack::Forward(const lua::LuaCallback& callback, engine::Collider* other) {
    if (!TriggerController || !callback.IsValid()) return;
    // A copy: the callback may replace or release its own slot.
    lua::LuaCallback call = callback;
    call.Call({lua::Value(gameObject()), lua::Value(other), lua::Value(TriggerController)});
}

void ColliderTriggerEventLuaCallBack::OnDestroy() {
    for (lua::LuaCallback* slot : {&TriggerEnterCallback, &TriggerExitCallback, &TriggerStayCallback}) {
        slot->Release();
        *slot = {};
    }
}

}  // namespace hall
