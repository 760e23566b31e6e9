#include "LuaHostTestSupport.h"
#include "engine/physics/Collider.h"
#include "luahost/ColliderTriggerEventLuaCallBack.h"
#include "luahost/LuaRefs.h"

namespace hall::test {
namespace {

class ScriptSupportTest : public LuaHostTest {
  protected:
    ScriptSupportTest() { manager = StartedManager(); }
    void Lua(const std::string& code) { manager->Lua()->DoBuffer(code, "=support"); }
    lua::Value Eval(const std::string& expression) {
        return manager->Lua()->DoString("return " + expression).at(0);
    }
    LuaManager* manager = nullptr;
};

TEST_F(ScriptSupportTest, TriggerContactsReachLuaOnFixedSteps) {
    auto* zone = engine::GameObject::Create("Zone");
    auto* trigger = zone->AddComponent<engine::Collider>();
    trigger->isTrigger = true;
    trigger->size = {2, 2, 2};
    auto* forward = zone->AddComponent<ColliderTriggerEventLuaCallBack>();
    auto* ball = engine::GameObject::Create("Ball");
    auto* body = ball->AddComponent<engine::Collider>();
    ball->transform()->localPosition = {10, 0, 0};
    manager->Lua()->SetGlobal("forward", lua::Value(forward));
    Lua("events = {}\n"
        "local function on(kind) return function(go, other, flag)\n"
        "  events[#events + 1] = kind .. ':' .. go.name .. ':' .. other.gameObject.name .. ':' .. "
        "tostring(flag) end end\n"
        "forward.TriggerEnterCallback = on('enter')\n"
        "forward.TriggerStayCallback = on('stay')\n"
        "forward.TriggerExitCallback = on('exit')\n"
        "assert(type(forward.TriggerEnterCallback) == 'function' and forward.TriggerController == true)\n");
    engine.RunFrames(3);
    EXPECT_EQ(Eval("#events").AsNumber(), 0);
    ball->transform()->localPosition = {0.5f, 0, 0};
    engine.RunForSeconds(0.1);  // several fixed steps of 0.02 s
    ball->transform()->localPosition = {10, 0, 0};
    engine.RunForSeconds(0.1);
    std::string events = Eval("table.concat(events, ',')").AsString();
    EXPECT_EQ(events.rfind("enter:Zone:Ball:true,stay:Zone:Ball:true", 0), 0u) << events;
    EXPECT_NE(events.find("stay:Zone:Ball:true,exit:Zone:Ball:true"), std::string::npos) << events;
    EXPECT_EQ(events.find("enter", 1), std::string::npos) << events;

    Lua("events = {}\nforward.TriggerController = false");
    ball->transform()->localPosition = {0, 0, 0};
    engine.RunForSeconds(0.1);
    EXPECT_EQ(Eval("#events").AsNumber(), 0);
    EXPECT_EQ(trigger->Contacts(), std::vector<engine::Collider*>{body});

    lua::FunctionRef held = forward->TriggerStayCallback.Function();
    engine::DestroyImmediate(forward);
    EXPECT_FALSE(held.IsValid());  // released with the component
    engine.RunForSeconds(0.1);
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

TEST_F(ScriptSupportTest, ReferencePropertiesFillTheScriptInstance) {
    auto* x = engine::GameObject::Create("X");
    auto* y = engine::GameObject::Create("Y");
    auto* z = engine::GameObject::Create("Z");
    auto* gone = engine::GameObject::Create("Gone");
    auto* holder = engine::GameObject::Create("Holder");
    auto* list = holder->AddComponent<LuaRefList>();
    list->reflist = {std::make_shared<LuaRefValue>(LuaRefValue{"y", y}),
                     std::make_shared<LuaRefValue>(LuaRefValue{"z", z})};
    auto* property = holder->AddComponent<LuaRefProperty>();
    property->luaValues = {std::make_shared<LuaRefValue>(LuaRefValue{"a", x}),
                           std::make_shared<LuaRefValue>(LuaRefValue{"b", list}),
                           std::make_shared<LuaRefValue>(LuaRefValue{"c", gone})};
    engine::DestroyImmediate(gone);
    manager->Lua()->SetGlobal("property", lua::Value(property));
    manager->Lua()->SetGlobal("list", lua::Value(list));
    Lua("t = {c = 'before'}\n"
        "property:SetValue(t)\n"
        "assert(t.a.name == 'X')\n"
        "assert(#t.b == 2 and t.b[1].name == 'Y' and t.b[2].name == 'Z')\n"
        "assert(t.c == nil)\n"
        "local arr = list:ToArray()\n"
        "assert(#arr == 2 and arr[2].name == 'Z')\n"
        "local entries = list.reflist\n"
        "assert(entries[1].key == 'y')\n"
        "entries[1].key = 'renamed'\n"
        "local extra = LuaRefValue()\n"
        "extra.key = 'w' extra.obj = t.a\n"
        "entries[3] = extra\n"
        "list.reflist = entries\n");
    ASSERT_EQ(list->reflist.size(), 3u);
    EXPECT_EQ(list->reflist[0]->key, "renamed");
    EXPECT_EQ(list->reflist[2]->obj.Get(), x);
}

TEST_F(ScriptSupportTest, ObjectDataKeepsAnyValueUntilItsObjectGoes) {
    auto* data = engine::GameObject::Create("Data")->AddComponent<ObjectData>();
    manager->Lua()->SetGlobal("data", lua::Value(data));
    Lua("data:Set('n', 5)\n"
        "data:Set('t', {deep = true})\n"
        "data:Set('f', function() return 'called' end)\n"
        "data:Set('n', 6)\n"
        "assert(data:Get('n') == 6 and data:Get('t').deep and data:Get('f')() == 'called')\n"
        "assert(data:Get('missing') == nil)\n"
        "assert(data.datas.n == 6)\n");
    lua::FunctionRef f = data->Get("f").AsFunction();
    ASSERT_TRUE(f.IsValid());
    data->Set("cpp", lua::Value(std::string("from C++")));
    Lua("assert(data:Get('cpp') == 'from C++')");
    engine::DestroyImmediate(data->gameObject());
    EXPECT_TRUE(f.IsValid());  // our own copy; the component's went with it
}

}  // namespace
}  // namespace hall::test
