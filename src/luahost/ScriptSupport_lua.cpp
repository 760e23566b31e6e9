// What Lua sees of the delayed calls, trigger forwarding and object references.
#include "lua/Binding.h"
#include "luahost/ColliderTriggerEventLuaCallBack.h"
#include "luahost/DelayedCallComponent.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaRefs.h"

namespace hall {

namespace {

// The two Push methods go through lambdas because the C++ side takes a plain argument vector,
// drawn here from the VarArgs; the id they return is what RemoveCall expects. RemoveCall and the
// Pop methods need no such step and are bound directly.
void RegisterDelayedCalls(lua::State& lua) {
    using D = DelayedCallComponent;
    lua.Class<D, engine::Component>("DelayedCallComponent")
        .Doc("Calls Lua functions after a delay or at the end of frames, each cancellable by its id.")
        .Field("lastCallId", &D::lastCallId)
        .Doc("The id of the call pushed last (ids are unique across components).")
        .Field("activeCount", &D::activeCount)
        .Doc("Number of calls pending.")
        .Method("PushLuaFunctionCallRunInDelay",
                [](D& d, lua::LuaCallback f, int loop, float delayed, lua::VarArgs args) {
                    // Lua gives the loop count before the delay: (f, 3, 0.5, "a") calls f("a")
                    // three times, half a second apart.
                    return d.PushLuaFunctionCallRunInDelay(f, loop, delayed, args.values);
                })
        .Doc(
            "Push...InDelay(func, loop, seconds, ...): calls func(...) every `seconds`, loop times (0: until "
            "removed); the id, 0 without a function.")
        .Method("PushLuaFunctionCallRunInFrame",
                [](D& d, lua::LuaCallback f, int loop, lua::VarArgs args) {
                    // There is no delay here, so everything after the loop count goes to the
                    // function: with (f, 1, 5) it is called once, as f(5).
                    return d.PushLuaFunctionCallRunInFrame(f, loop, args.values);
                })
        .Doc(
            "Push...InFrame(func, loop, ...): calls func(...) at the end of each frame from this one, loop "
            "times (0: until removed); the id.")
        .Method("RemoveCall", &D::RemoveCall)
        .Doc("Cancels the call with that id; false when there is none.")
        .Method("PopLuaFunctionCallRunInDelay", &D::PopLuaFunctionCallRunInDelay)
        .Doc("Cancels the oldest pending call.")
        .Method("PopAllLuaFunctionRunInDelay", &D::PopAllLuaFunctionRunInDelay)
        .Doc("Cancels every pending call.");
}

// The three callbacks share one accessor pattern, built by slot from a pointer to the member;
// TriggerController is a plain field and needs no accessors.
void RegisterTriggerForwarding(lua::State& lua) {
    using C = ColliderTriggerEventLuaCallBack;
    // Returns a getter and a setter for one callback member. Both lambdas capture the member
    // pointer by value, so they stay valid after slot and this function have returned. The setter
    // goes through SetCallback and not plain assignment, so whatever that method does also applies
    // to changes made by scripts.
    auto slot = [](lua::LuaCallback C::*member) {
        return std::make_pair([member](C& c) { return (c.*member).Function(); },
                              [member](C& c, lua::LuaCallback f) { c.SetCallback(c.*member, std::move(f)); });
    };
    // In each pair, first reads the member and second sets it, the order Property is given them
    // in.
    auto enter = slot(&C::TriggerEnterCallback);
    auto exit = slot(&C::TriggerExitCallback);
    auto stay = slot(&C::TriggerStayCallback);
    lua.Class<C, engine::Component>("ColliderTriggerEventLuaCallBack")
        .Doc("Forwards its object's trigger contacts to Lua while TriggerController is on.")
        .Property("TriggerEnterCallback", enter.first, enter.second)
        .Doc("Called with (this object, the other collider, TriggerController) when a contact starts.")
        .Property("TriggerExitCallback", exit.first, exit.second)
        .Doc("Called with (this object, the other collider, TriggerController) when a contact ends.")
        .Property("TriggerStayCallback", stay.first, stay.second)
        .Doc(
            "Called with (this object, the other collider, TriggerController) at each fixed step of a "
            "contact.")
        .Field("TriggerController", &C::TriggerController)
        .Doc("Whether contacts are forwarded.");
}

// The list getters return copies of the vectors: adding or removing an entry in the table a script
// gets leaves the component unchanged until the table is assigned back.
void RegisterReferences(lua::State& lua) {
    using Entries = std::vector<std::shared_ptr<LuaRefValue>>;
    // obj has accessors because the member is a wrapper: Get yields the pointer for Lua, and
    // assigning a pointer refills the wrapper.
    lua.Class<LuaRefValue>("LuaRefValue")
        .Doc("One object a template hands to its script: a key and the object.")
        .Constructor<>()
        .Doc("LuaRefValue(): an empty entry.")
        .Field("key", &LuaRefValue::key)
        .Doc("The key the object is stored under.")
        .Property(
            "obj", [](LuaRefValue& v) { return v.obj.Get(); },
            [](LuaRefValue& v, engine::Object* o) { v.obj = o; })
        .Doc("The object (nil once destroyed).");
    lua.Class<LuaRefList, engine::Component>("LuaRefList")
        .Doc("An ordered list of referenced objects.")
        .Property(
            "reflist", [](LuaRefList& l) { return l.reflist; },
            [](LuaRefList& l, Entries e) { l.reflist = std::move(e); })
        .Doc("The entries (a fresh table of LuaRefValue; assigning replaces them).")
        .Method("ToArray", &LuaRefList::ToArray)
        .Doc("The objects in list order (a destroyed one is nil).")
        .Method("SetValue", &LuaRefList::SetValue)
        .Doc("SetValue(t): stores the objects in t at the keys 1..n.");
    // The key of each entry matters here, where LuaRefList numbers its objects by position
    // instead.
    lua.Class<LuaRefProperty, engine::Component>("LuaRefProperty")
        .Doc("Hands referenced objects to the script instance of its object.")
        .Property(
            "luaValues", [](LuaRefProperty& p) { return p.luaValues; },
            [](LuaRefProperty& p, Entries e) { p.luaValues = std::move(e); })
        .Doc("The entries (a fresh table of LuaRefValue; assigning replaces them).")
        .Method("SetValue", &LuaRefProperty::SetValue)
        .Doc("SetValue(t): stores each object in t under its key (a LuaRefList as a table of its objects).");
    // datas has a getter and no setter, and the getter returns a copy, so a script that wants to
    // change the store calls Set.
    lua.Class<ObjectData, engine::Component>("ObjectData")
        .Doc("A small key/value store on an object for scripts; let go with the object.")
        .Property("datas", [](ObjectData& d) { return d.datas; })
        .Doc("The stored values by key (a fresh table).")
        .Method("Get", &ObjectData::Get)
        .Doc("The value stored under the key, or nil.")
        .Method("Set", &ObjectData::Set)
        .Doc("Stores a value under the key.");
}

}  // namespace

void RegisterScriptSupportLua(lua::State& lua) {
    // One guard, alive until the function returns, spans all three registration steps.
    lua::StackGuard guard(lua.L(), "RegisterScriptSupportLua");
    RegisterDelayedCalls(lua);
    RegisterTriggerForwarding(lua);
    RegisterReferences(lua);
}

}  // namespace hall
