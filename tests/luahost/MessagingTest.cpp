#include "LuaHostTestSupport.h"
#include "luahost/CSFrameMessager.h"

namespace hall::test {
namespace {

// The Lua manager registered and started, with a listener log in Lua.
class MessagingTest : public LuaHostTest {
  protected:
    MessagingTest() {
        CSFrameMessager::Clear();
        dir.WriteStandardScripts();
        AppFacade::Instance().StartUp();
        manager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
        manager->InitStart();
        Lua("heard = {}\n"
            "function note(...) local parts = {} for i = 1, select('#', ...) do parts[i] = "
            "tostring((select(i, ...))) end\n"
            "  heard[#heard + 1] = table.concat(parts, ' ') end\n"
            "Listeners = {}\n"
            "function Listeners.byName(...) note('name', ...) end\n"
            "function Listeners.other(...) note('other', ...) end\n");
    }
    ~MessagingTest() override { CSFrameMessager::Clear(); }
    void Lua(const std::string& code) { manager->Lua()->DoBuffer(code, "=messaging"); }
    std::string Heard() {
        auto results = manager->Lua()->DoString("return table.concat(heard, '|')");
        Lua("heard = {}");
        return results.at(0).AsString();
    }
    LuaManager* manager = nullptr;
};

TEST_F(MessagingTest, ListenersGetRegistrationArgumentsThenNotifyArguments) {
    Lua("CSFrameMessager.RegisterLuaMessageListener('m', 'Listeners.byName', 1)\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', 'Listeners.byName', 99)\n"  // keeps its first
                                                                                     // arguments
        "byFunction = function(...) note('func', ...) end\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', byFunction, 'r')\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', byFunction, 'again')\n"
        "CSFrameMessager.Notify('m', 2)\n");
    EXPECT_EQ(Heard(), "name 1 2|func r 2");
    Lua("CSFrameMessager.Notify('nobody listens', 1)");
    EXPECT_EQ(Heard(), "");
    // The shell publishes the same way.
    CSFrameMessager::Notify("m", {lua::Value("OnHallConnected"), lua::Value(3)});
    EXPECT_EQ(Heard(), "name 1 OnHallConnected 3|func r OnHallConnected 3");
}

TEST_F(MessagingTest, NameListenersRunBeforeFunctionListenersInRegistrationOrder) {
    Lua("CSFrameMessager.RegisterLuaMessageListener('m', function() note('f1') end)\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', 'Listeners.other')\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', function() note('f2') end)\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', 'Listeners.byName')\n"
        "CSFrameMessager.Notify('m')\n");
    EXPECT_EQ(Heard(), "other|name|f1|f2");
}

TEST_F(MessagingTest, ChangesMadeDuringACallApplyFromTheNextNotify) {
    Lua("late = function() note('late') end\n"
        "first = function()\n"
        "  note('first')\n"
        "  CSFrameMessager.RemoveLuaMessageListener('m', second)\n"
        "  CSFrameMessager.RegisterLuaMessageListener('m', late)\n"
        "  CSFrameMessager.RemoveLuaMessageListener('m', 'Listeners.byName')\n"
        "end\n"
        "second = function() note('second') end\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', 'Listeners.byName')\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', first)\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', second)\n"
        "CSFrameMessager.Notify('m')\n");
    EXPECT_EQ(Heard(), "name|first|second");
    Lua("CSFrameMessager.Notify('m')");
    EXPECT_EQ(Heard(), "first|late");
}

TEST_F(MessagingTest, ALuaErrorInAListenerEndsTheNotifyAndReachesItsCaller) {
    manager->Lua()->DoBuffer("function failing() local t = nil return t.x end", "@/scripts/Listener.lua");
    Lua("CSFrameMessager.RegisterLuaMessageListener('m', failing)\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', function() note('after') end)\n");
    try {
        CSFrameMessager::Notify("m", {});
        FAIL() << "no error";
    } catch (const lua::LuaError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("/scripts/Listener.lua:1:", 0), 0u) << e.what();
    }
    // From Lua, through the C++ hub: a Lua error with the listener's file and line.
    Lua("local ok, e = pcall(CSFrameMessager.Notify, 'm')\n"
        "assert(not ok and e:find('/scripts/Listener.lua:1:', 1, true), e)\n");
    EXPECT_EQ(Heard(), "");
    Lua("CSFrameMessager.RemoveLuaMessageListener('m', failing)\nCSFrameMessager.Notify('m')");
    EXPECT_EQ(Heard(), "after");
}

TEST_F(MessagingTest, WithoutALuaManagerNameListenersAreSkipped) {
    // Function listeners of a VM of its own; the registry's Lua manager goes away.
    lua::State other;
    other.OpenBindings();
    other.DoString(
        "heard = {}\n"
        "Listeners = {byName = function() heard[#heard + 1] = 'name' end}\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', 'Listeners.byName')\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', function() heard[#heard + 1] = 'func' end)\n");
    AppFacade::Instance().RemoveManager(ManagerKeys::Lua);
    ASSERT_EQ(IScriptHost::Find(), nullptr);
    CSFrameMessager::Notify("m", {});
    EXPECT_EQ(other.DoString("return table.concat(heard, '|')").at(0).AsString(), "func");
    CSFrameMessager::Clear();
}

TEST_F(MessagingTest, TheHubObjectIsFoundOrCreatedAndClearEmptiesEverything) {
    EXPECT_EQ(CSFrameMessager::obj(), nullptr);
    CSFrameMessager* hub = CSFrameMessager::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject()->GetName(), "GamePageStackManager");
    EXPECT_EQ(CSFrameMessager::Instance(), hub);
    Lua("assert(CSFrameMessager.Obj == CSFrameMessager.Instance.gameObject)\n"
        "assert(CSFrameMessager.CONTAINERNAME == 'GamePageStackManager')\n"
        "CSFrameMessager.RemoveLuaMessageListener('created by remove', 'x')\n"
        "CSFrameMessager.RegisterLuaMessageListener('m', 'Listeners.byName')\n"
        "assert(CSFrameMessager.messageDic['created by remove'] ~= nil)\n");
    EXPECT_EQ(CSFrameMessager::messageDic().size(), 2u);
    CSFrameMessager::Clear();
    EXPECT_TRUE(CSFrameMessager::messageDic().empty());
    Lua("CSFrameMessager.Notify('m')");
    EXPECT_EQ(Heard(), "");
    engine::DestroyImmediate(hub->gameObject());
    EXPECT_NE(CSFrameMessager::Instance(), nullptr);  // made again on the next use
}

}  // namespace
}  // namespace hall::test
