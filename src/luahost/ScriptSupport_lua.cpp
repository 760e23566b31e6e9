// What Lua sees of the delayed calls, trigger forwarding and object references.
#include "lua/Binding.h"
#include "luahost/ColliderTriggerEventLuaCallBack.h"
#include "luahost/DelayedCallComponent.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaRefs.h"

namespace hall {

namespace {

void RegisterDelayedCalls(lua::State& lua) {
    using D = DelayedCallComponent;
    lua.Class<D, engine::Component>("DelayedCallComponent")
        .Field("lastCallId", &D::lastCallId)
        .Field("activeCount", &D::activeCount)
        .Method("PushLuaFunctionCallRunInDelay",
                [](D& d, lua::LuaCallback f, int loop, float delayed, lua::VarArgs args) {
                    return d.PushLuaFunctionCallRunInDelay(f, loop, delayed, args.values);
                })
        .Method("PushLuaFunctionCallRunInFrame",
                [](D& d, lua::LuaCallback f, int loop, lua::VarArgs args) {
                    return d.PushLuaFunctionCallRunInFrame(f, loop, args.values);
                })
        .Method("RemoveCall", &D::RemoveCall)
        .Method("PopLuaFunctionCallRunInDelay", &D::PopLuaFunctionCallRunInDelay)
        .Method("PopAllLuaFunctionRunInDelay", &D::PopAllLuaFunctionRunInDelay);
}

void RegisterTriggerForwarding(lua::State& lua) {
    using C = ColliderTriggerEventLuaCallBack;
    auto slot = [](lua::LuaCallback C::*member) {
        return std::make_pair([member](C& c) { return (c.*member).Function(); },
                              [member](C& c, lua::LuaCallback f) { c.SetCallback(c.*member, std::move(f)); });
    };
    auto enter = slot(&C::TriggerEnterCallback);
    auto exit = slot(&C::TriggerExitCallback);
    auto stay = slot(&C::TriggerStayCallback);
    lua.Class<C, engine::Component>("ColliderTriggerEventLuaCallBack")
        .Property("TriggerEnterCallback", enter.first, enter.second)
        .Property("TriggerExitCallback", exit.first, exit.second)
        .Property("TriggerStayCallback", stay.first, stay.second)
        .Field("TriggerController", &C::TriggerController);
}

void RegisterReferences(lua::State& lua) {
    using Entries = std::vector<std::shared_ptr<LuaRefValue>>;
    lua.Class<LuaRefValue>("LuaRefValue")
        .Constructor<>()
        .Field("key", &LuaRefValue::key)
        .Property(
            "obj", [](LuaRefValue& v) { return v.obj.Get(); },
            [](LuaRefValue& v, engine::Object* o) { v.obj = o; });
    lua.Class<LuaRefList, engine::Component>("LuaRefList")
        .Property(
            "reflist", [](LuaRefList& l) { return l.reflist; },
            [](LuaRefList& l, Entries e) { l.reflist = std::move(e); })
        .Method("ToArray", &LuaRefList::ToArray)
        .Method("SetValue", &LuaRefList::SetValue);
    lua.Class<LuaRefProperty, engine::Component>("LuaRefProperty")
        .Property(
            "luaValues", [](LuaRefProperty& p) { return p.luaValues; },
            [](LuaRefProperty& p, Entries e) { p.luaValues = std::move(e); })
        .Method("SetValue", &LuaRefProperty::SetValue);
    lua.Class<ObjectData, engine::Component>("ObjectData")
        .Property("datas", [](ObjectData& d) { return d.datas; })
        .Method("Get", &ObjectData::Get)
        .Method("Set", &ObjectData::Set);
}

}  // namespace

void RegisterScriptSupportLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterScriptSupportLua");
    RegisterDelayedCalls(lua);
    RegisterTriggerForwarding(lua);
    RegisterReferences(lua);
}

}  // namespace hall
