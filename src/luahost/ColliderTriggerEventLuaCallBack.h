#pragma once

#include "engine/Component.h"
#include "engine/physics/Collider.h"
#include "lua/LuaCallback.h"

namespace hall {

// Forwards the trigger contacts of its object to Lua: each set callback is called with this
// object, the other collider and TriggerController, while TriggerController is on.
class ColliderTriggerEventLuaCallBack : public engine::Component, public engine::ITriggerListener {
  public:
    const char* TypeName() const override { return "ColliderTriggerEventLuaCallBack"; }

    lua::LuaCallback TriggerEnterCallback;
    lua::LuaCallback TriggerExitCallback;
    lua::LuaCallback TriggerStayCallback;
    bool TriggerController = true;

    // Replaces a callback, releasing the one it held.
    void SetCallback(lua::LuaCallback& slot, lua::LuaCallback callback);

    void OnTriggerEnter(engine::Collider* other) override { Forward(TriggerEnterCallback, other); }
    void OnTriggerStay(engine::Collider* other) override { Forward(TriggerStayCallback, other); }
    void OnTriggerExit(engine::Collider* other) override { Forward(TriggerExitCallback, other); }
    void OnDestroy() override;

  private:
    void Forward(const lua::LuaCallback& callback, engine::Collider* other);
};

}  // namespace hall
