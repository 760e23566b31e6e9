// The script component: its module's life-cycle calls and UI events bound through it.
#include "engine/ui/Button.h"
#include "luacomponents/ComponentsFixture.h"
#include "luacomponents/LuaBehaviour.h"
#include "luahost/LuaRefs.h"
#include "ui/EventUtil.h"

namespace hall {
namespace {

using testing::ComponentsFixture;

// Puts scripts on objects through the script component and reads back what their modules noted in
// the global Trace table. Make activates the object only once the script path is set, so the first
// life-cycle calls happen inside it; later ones, such as Start and OnDestroy, need a frame.
// StartScripts has to come before Make, because without a Lua manager the component calls nothing.
class LuaBehaviourTest : public ComponentsFixture {
  protected:
    // An object whose script component runs `script`; `before` adds components first.
    LuaBehaviour* Make(const std::string& name, const std::string& script,
                       const std::function<void(engine::GameObject*)>& before = {}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // Adding a component to an active object would wake it at once, before luaScript is set.
        // Kept inactive, it wakes at the SetActive(true) below with the path and the components
        // from `before` in place.
        go->SetActive(false);
        if (before) before(go);
        auto* behaviour = go->AddComponent<LuaBehaviour>();
        behaviour->luaScript = script;
        go->SetActive(true);
        return behaviour;
    }
    // Invokes the button's event directly, without any input; the object must have a Button.
    void Click(engine::GameObject* button) { button->GetComponent<engine::Button>()->onClick.Invoke(); }
};

TEST_F(LuaBehaviourTest, TheModuleIsCalledInLifeCycleOrder) {
    StartScripts();
    ClearTrace();
    LuaBehaviour* behaviour = Make("Obj", "test/Probe");
    EXPECT_EQ(behaviour->luaName, "Probe");
    EXPECT_EQ(TraceText(), "New:Obj,Awake:1,OnEnable:1");
    engine->RunFrame();
    behaviour->gameObject()->SetActive(false);
    behaviour->gameObject()->SetActive(true);
    engine::Destroy(behaviour->gameObject());
    engine->RunFrame();
    // Start appears once although the object is enabled twice. The last OnDisable comes from the
    // destruction and precedes OnDestroy.
    EXPECT_EQ(TraceText(),
              "New:Obj,Awake:1,OnEnable:1,Start:1,OnDisable:1,OnEnable:1,OnDisable:1,OnDestroy:1");
}

TEST_F(LuaBehaviourTest, AModuleWithoutNewGetsNoTableAndMissingFunctionsAreSkipped) {
    StartScripts();
    ClearTrace();
    LuaBehaviour* behaviour = Make("Flat", "NoNew");
    EXPECT_EQ(behaviour->luaName, "NoNew") << "a path without / is the module name";
    EXPECT_FALSE(behaviour->GetLua());
    engine->RunFrame();
    // The functions a module does have are still called, with nil where the instance table would
    // be.
    EXPECT_EQ(TraceText(), "NoNew.Awake:nil,NoNew.Start:nil");
    EXPECT_TRUE(log->Contains("Lua function NoNew.OnEnable not exists"));
}

TEST_F(LuaBehaviourTest, TheInstanceTableGetsTheObjectsOfTheReferenceProperty) {
    StartScripts();
    engine::GameObject* target = engine::GameObject::Create("Target");
    LuaBehaviour* behaviour = Make("Holder", "test/Probe", [&](engine::GameObject* go) {
        // The property has to be on the object before it wakes, since the table is expected to
        // hold the target as soon as Make returns, with no frame run.
        auto* property = go->AddComponent<LuaRefProperty>();
        property->luaValues.push_back(std::make_shared<LuaRefValue>(LuaRefValue{"target", target}));
    });
    ASSERT_TRUE(behaviour->GetLua());
    EXPECT_EQ(behaviour->GetLua().Get("target").AsObject(), target);
    // The module's own field is still there beside the added one.
    EXPECT_EQ(behaviour->GetLua().Get("id").AsInteger(), 1);
}

TEST_F(LuaBehaviourTest, EventsCarryTheTableFirstAndGoWithTheComponent) {
    StartScripts();
    LuaBehaviour* behaviour = Make("View", "test/Probe");
    engine::GameObject* button = engine::GameObject::Create("Btn");
    button->AddComponent<engine::Button>();
    lua::State* state = Lua()->Lua();
    // The objects were made in C++, so globals give the Lua text below a way to name them.
    state->SetGlobal("view", lua::Value(static_cast<const engine::Object*>(behaviour)));
    state->SetGlobal("button", lua::Value(static_cast<const engine::Object*>(button)));

    // Without an object or a function nothing is recorded.
    DoLua("view:AddClick(nil, Probe.OnEvent, {1}) view:AddClick(button, nil, {1})");
    EXPECT_TRUE(behaviour->events.empty());
    EXPECT_EQ(EventUtil::RecordedCount(button), 0u);

    DoLua("view:AddClick(button, Probe.OnEvent, {'x', 2})");
    ClearTrace();
    Click(button);
    // The call gets the instance table, then the values of the argument table in order, then the
    // clicked object.
    EXPECT_EQ(TraceText(), "Event:instance1|x|2|Btn");
    EXPECT_EQ(behaviour->events.size(), 1u);

    // Only the component's object goes; the button lives on and can still be clicked, so its
    // binding has to be released from the component's side.
    engine::Destroy(behaviour->gameObject());
    engine->RunFrame();
    EXPECT_EQ(EventUtil::RecordedCount(button), 0u);
    ClearTrace();
    Click(button);
    EXPECT_EQ(TraceText(), "") << "the released function is not called";
}

TEST_F(LuaBehaviourTest, AScriptThatCannotRunLeavesTheObjectWithoutTable) {
    StartScripts();
    int errors = engine->CallbackErrorCount();
    LuaBehaviour* broken = Make("Broken", "Broken");
    // The script runs while Make activates the object, so the error is already counted here, and
    // it does not reach the caller as an exception.
    EXPECT_GT(engine->CallbackErrorCount(), errors);
    EXPECT_TRUE(log->Contains("Broken.lua cannot be loaded"));
    EXPECT_FALSE(broken->GetLua());
    LuaBehaviour* missing = Make("Missing", "view/NoSuchScript");
    EXPECT_FALSE(missing->GetLua());
    engine->RunFrame();  // the next frame runs
    EXPECT_TRUE(broken->gameObject()->activeSelf());
}

TEST_F(LuaBehaviourTest, WithoutALuaManagerNothingIsCalled) {
    // StartScripts is left out, so no manager exists. The object still goes through waking, a
    // frame and destruction, because each of these could look for one.
    LuaBehaviour* behaviour = Make("Early", "test/Probe");
    engine->RunFrame();
    EXPECT_EQ(behaviour->luaName, "");
    EXPECT_FALSE(behaviour->GetLua());
    engine::Destroy(behaviour->gameObject());
    engine->RunFrame();
    EXPECT_FALSE(AppFacade::HasInstance()) << "no facade is made to look for the manager";
}

}  // namespace
}  // namespace hall
