#include "luahost/LuaHost.h"

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "engine/assets/ComponentFactory.h"
#include "engine/physics/Collider.h"
#include "lua/Registry.h"
#include "luahost/ColliderTriggerEventLuaCallBack.h"
#include "luahost/DelayedCallComponent.h"
#include "luahost/LuaManager.h"
#include "luahost/LuaRefs.h"

namespace hall {

void RegisterLuaHost() {
    // The host's components that scripts add (GameObject:AddComponent) or templates carry.
    auto& factory = engine::ComponentFactory::Instance();
    factory.Register<DelayedCallComponent>("DelayedCallComponent");
    factory.Register<ColliderTriggerEventLuaCallBack>("ColliderTriggerEventLuaCallBack");
    factory.Register<ObjectData>("ObjectData");
    factory.Register<LuaRefList>("LuaRefList");
    factory.Register<LuaRefProperty>("LuaRefProperty");
    factory.Register<engine::Collider>("Collider")
        .Field("isTrigger", &engine::Collider::isTrigger)
        .Field("center", &engine::Collider::center)
        .Field("size", &engine::Collider::size);
    lua::Registry::Add("luahost", &RegisterLuaHostLua);
    StartUpCommand::RegisterManager(ManagerKeys::Lua,
                                    [] { AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua); });
}

}  // namespace hall
