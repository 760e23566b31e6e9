#include "LuaHostTestSupport.h"
#include "core/IScriptHost.h"
#include "core/StartUpCommand.h"
#include "luahost/LuaLoader.h"
#include "luahost/LuaLooper.h"

namespace hall::test {
namespace {

using LuaManagerTest = LuaHostTest;

TEST_F(LuaManagerTest, CreationOpensTheLibrariesAndRunsNoScript) {
    dir.WriteStandardScripts();
    LuaManager* manager = AddManager();
    ASSERT_NE(manager->Lua(), nullptr);
    EXPECT_EQ(LuaLoader::Instance(), manager->Loader());
    EXPECT_TRUE(manager->Loader()->searchPaths().empty());
    EXPECT_EQ(lua_gettop(manager->Lua()->L()), 0);
    manager->Lua()->DoString(
        "assert(record == nil, 'no script runs at creation')\n"
        "local cjson = require 'cjson'\n"
        "assert(cjson.encode({1, 2}) == '[1,2]')\n"
        "assert(package.loaded['cjson.safe'] == require 'cjson.safe')\n"
        "assert(require('cjson.safe').decode('{') == nil)\n"
        "assert(require('lpeg').match(require('lpeg').P('ab'), 'abc') == 3)\n"
        "assert(require('bit').band(12, 10) == 8)\n"
        "assert(type(require('socket.core').gettime()) == 'number')\n"
        "assert(LuaManager and GameObject and Vector3)\n");
#ifdef HALL_HAS_LUAMODS
    manager->Lua()->DoString("assert(require 'pb' and require 'sproto.core' and require 'protobuf.c')");
#endif
}

TEST_F(LuaManagerTest, TheStartUpAddsTheLuaManagerFirstAndItIsFoundThroughTheRegistry) {
    EXPECT_EQ(IScriptHost::Find(), nullptr);
    log.Clear();
    EXPECT_FALSE(IScriptHost::CallMethod("init", "Init", {}));  // silently nothing
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(StartUpCommand::HasManagerStep(ManagerKeys::Lua));
    AppFacade::Instance().StartUp();
    auto* manager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject(), root);
    EXPECT_EQ(IScriptHost::Find(), manager);
    manager->Lua()->DoString("init = {Init = function(a, b) return a + b end}");
    auto sum = IScriptHost::CallMethod("init", "Init", {lua::Value(2), lua::Value(3)});
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->at(0).AsNumber(), 5);
    AppFacade::Instance().Clear();
    EXPECT_EQ(IScriptHost::Find(), nullptr);
    EXPECT_FALSE(IScriptHost::CallMethod("init", "Init", {}));
}

TEST_F(LuaManagerTest, InitStartRunsTheEntryScriptsAndTheLooperDrivesTheBeats) {
    LuaManager* manager = StartedManager();
    EXPECT_EQ(manager->Loader()->searchPaths(), (std::vector<std::string>{dir.Dir() + "lua/?.lua"}));
    lua::State& lua = *manager->Lua();
    lua.DoString("assert(table.concat(record, ',') == 'FlistManager.lua loaded,Main.lua loaded,Main')");
    ASSERT_NE(manager->Looper(), nullptr);

    engine.RunFrames(30);  // one second at 30 frames per second
    lua.DoString(
        "assert(frames.update == 30 and frames.late == 30, frames.update .. ' ' .. frames.late)\n"
        "assert(math.abs(frames.dt - 1/30) < 1e-6 and math.abs(frames.unscaled - 1/30) < 1e-6)\n"
        "assert(frames.fixed >= 45 and frames.fixed <= 50, frames.fixed)\n"
        "assert(math.abs(frames.fixedStep - 0.02) < 1e-6)\n");
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

TEST_F(LuaManagerTest, ALuaErrorInAFrameIsAnErrorOfThatFrameOnly) {
    LuaManager* manager = StartedManager();
    manager->Lua()->DoString(
        "failures = 0\n"
        "UpdateBeat:Add(function() if frames.update == 2 then failures = failures + 1 error('bad frame') end "
        "end)\n");
    engine.RunFrames(4);
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    EXPECT_TRUE(log.Contains("bad frame"));
    manager->Lua()->DoString("assert(frames.update == 4 and failures == 1)");
}

TEST_F(LuaManagerTest, CallsByNameReachLuaWithTheirPayloads) {
    LuaManager* manager = StartedManager();
    manager->DoFile("ProxyManager");
    const lua::Bytes payload = {0, 1, 0, 255};
    manager->CallFunctionByReceive("ProxyManager.OnReceiveSocketRawData", 0, 0x80000001u, payload);
    manager->Lua()->DoString(
        "local p = ProxyManager.last\n"
        "assert(p.connect == 0 and p.cmdid == 2147483649 and p.cmdid > 0)\n"
        "assert(p.length == 4 and p.payload == '\\0\\1\\0\\255')\n");
    manager->CallFunctionByReceive("ProxyManager.OnReceiveSocketRawData", 1, 0xFFFFFFFFu, {});
    manager->Lua()->DoString(
        "assert(ProxyManager.last.payload == '' and ProxyManager.last.cmdid == 4294967295)");

    manager->Lua()->DoString("GolbalPbco = {register = function(b) GolbalPbco.got = b end}");
    manager->CallFunctionByPB("GolbalPbco.register", {'d', 0, 'e'});
    manager->Lua()->DoString("assert(GolbalPbco.got == 'd\\0e')");

    auto results = manager->CallFunction("FlistManager.GetVersion", {});
    ASSERT_TRUE(results);
    EXPECT_EQ(results->at(0).AsString(), "1.0");
    log.Clear();
    EXPECT_FALSE(manager->CallFunction("NoSuchTable.f", {}));
    manager->CallFunctionByReceive("NoSuchTable.f", 0, 1, payload);
    EXPECT_EQ(log.Count("Lua function NoSuchTable.f not exists"), 2u);
}

TEST_F(LuaManagerTest, ScriptsLoadThroughTheLoaderWithTheirFileNames) {
    LuaManager* manager = StartedManager();
    lua::State& lua = *manager->Lua();
    lua.DoString("Helper = require 'Mod.Helper'\nassert(Helper.Twice(4) == 8)");
    try {
        lua.DoString("Helper.Fail()");
        FAIL() << "no error";
    } catch (const lua::LuaError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(dir.Dir() + "lua/Mod/Helper.lua:3:", 0), 0u) << e.what();
    }
    std::string missing = LuaErrorOf([&] { lua.DoString("require 'Not.There'"); });
    EXPECT_NE(missing.find("module 'Not.There' not found"), std::string::npos) << missing;
    EXPECT_NE(missing.find("\n\tno file '" + dir.Dir() + "lua/Not/There.lua'"), std::string::npos) << missing;
}

TEST_F(LuaManagerTest, BadScriptsGiveClearErrorsAndTheVmKeepsWorking) {
    LuaManager* manager = StartedManager();
    dir.WriteRaw("lua/Garbage.lua", std::string("\x1bLJ\x02\xff\x00\x13 garbage \x01\x02", 16));
    struct Case {
        const char* script;
        std::string error;
    };
    const Case cases[] = {
        {"declare",
         "cannot open declare: No such file or directory\n\tno file '" + dir.Dir() + "lua/declare.lua'"},
        {"Broken", dir.Dir() + "lua/Broken.lua:2: broken at load"},
        {"Syntax", dir.Dir() + "lua/Syntax.lua:1: unexpected symbol near '='"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(LuaErrorOf([&] { manager->DoFile(c.script); }), c.error);
    }
    // Restored garbage is not source text: refused, never run as a precompiled chunk.
    std::string garbage = LuaErrorOf([&] { manager->DoFile("Garbage"); });
    EXPECT_NE(garbage.find("Garbage.lua"), std::string::npos) << garbage;
    // From Lua, the same failures are Lua errors.
    manager->Lua()->SetGlobal("mgr", lua::Value(manager));
    manager->Lua()->DoString(
        "local ok, e = pcall(mgr.DoFile, mgr, 'declare')\n"
        "assert(not ok and e:find('cannot open declare: No such file or directory', 1, true))\n"
        "local ok2, e2 = pcall(mgr.DoFile, mgr, 42, 'extra')\n"
        "assert(ok2 == false)\n"
        "local ok3, e3 = pcall(mgr.CallFunctionByReceive, mgr, 'x', 'not a number', 1, '')\n"
        "assert(e3:find(\"bad argument #2 to 'CallFunctionByReceive' (number expected, got string)\", 1, "
        "true), e3)\n");
    EXPECT_EQ(manager->CallFunction("FlistManager.GetVersion", {})->at(0).AsString(), "1.0");
}

TEST_F(LuaManagerTest, ScriptTasksWaitSecondsAndFramesOnTheVirtualClock) {
    LuaManager* manager = StartedManager();
    manager->DoFile("Tasks");
    manager->CallFunction("StartTasks", {});
    lua::State& lua = *manager->Lua();
    lua.DoString("assert(taskLog[1] == 'seconds start')");
    EXPECT_EQ(manager->ScriptTaskCount(), 3u);
    engine.RunFrames(3);
    lua.DoString("assert(table.concat(taskLog, ',') == 'seconds start,frame 1,frame 2,frame 3')");
    EXPECT_EQ(engine.CallbackErrorCount(), 1);  // the failing task ended in its second frame
    EXPECT_TRUE(log.Contains("task failed"));
    engine.RunForSeconds(0.5);
    lua.DoString("assert(taskLog[5] == 'seconds after 0.5s', tostring(taskLog[5]))");
    engine.RunForSeconds(0.6);
    lua.DoString("assert(taskLog[6] == 'seconds after 1.0s')");
    EXPECT_EQ(manager->ScriptTaskCount(), 0u);
    lua.DoString(
        "local co = coroutine.start(function() coroutine.step(100) end)\nassert(coroutine.stop(co))");
    EXPECT_EQ(manager->ScriptTaskCount(), 0u);
    EXPECT_NE(LuaErrorOf([&] { lua.DoString("coroutine.wait(1)"); }).find("outside a task"),
              std::string::npos);
}

// Destroying the manager's object stops its waiting script tasks; each task frame goes once
// although its own bookkeeping stops the task again while the frame is destroyed.
TEST_F(LuaManagerTest, WaitingScriptTasksStopOnceWhenTheManagerGoes) {
    LuaManager* manager = StartedManager();
    manager->Lua()->DoString(
        "coroutine.start(function() coroutine.wait(10) end)\n"
        "coroutine.start(function() coroutine.step(100) end)");
    EXPECT_EQ(manager->ScriptTaskCount(), 2u);
    engine.RunFrames(2);
    engine.DestroyAllObjects(true);
    engine.RunFrames(2);
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

TEST_F(LuaManagerTest, CloseEndsEveryCallIntoLua) {
    LuaManager* manager = StartedManager();
    engine.RunFrames(2);
    manager->DoFile("Tasks");
    manager->CallFunction("StartTasks", {});
    lua::FunctionRef main = manager->Lua()->GetFunction("Main");
    manager->Close();
    EXPECT_EQ(manager->Lua(), nullptr);
    EXPECT_EQ(manager->Looper(), nullptr);
    EXPECT_EQ(manager->Loader(), nullptr);
    EXPECT_EQ(LuaLoader::Instance(), nullptr);
    EXPECT_FALSE(main.IsValid());
    EXPECT_FALSE(manager->CallFunction("Main", {}));
    engine.RunFrames(40);
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
    EXPECT_EQ(root->GetComponent<LuaLooper>(), nullptr);
}

TEST_F(LuaManagerTest, AScriptMayCloseTheVmFromInsideACall) {
    LuaManager* manager = StartedManager();
    manager->Lua()->SetGlobal("mgr", lua::Value(manager));
    manager->Lua()->DoString("function CloseFromLua() mgr:Close() return 'done' end");
    auto results = manager->CallFunction("CloseFromLua", {});
    ASSERT_TRUE(results);
    EXPECT_EQ(results->at(0).AsString(), "done");
    EXPECT_EQ(manager->Lua(), nullptr);
    engine.RunFrames(3);
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

TEST_F(LuaManagerTest, BundleModeOffOpensNoBundle) {
    dir.WriteStandardScripts();
    dir.WriteRaw("lua/lua.abpack", "a bundle");
    bool opened = false;
    LuaLoader::SetBundleOpener([&](std::string) -> std::unique_ptr<ILuaScriptBundle> {
        opened = true;
        return nullptr;
    });
    LuaManager* manager = AddManager();
    manager->InitLuaBundle();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(manager->Loader()->HasBundle("lua"));
    LuaLoader::SetBundleOpener(nullptr);
}

TEST_F(LuaManagerTest, DevelopmentModeSearchesTheFrameworkRoot) {
    engine.application().dataPath = dir.path().string() + "/engine";
    Const::DebugMode = true;
    LuaManager* manager = AddManager();
    manager->InitLuaPath();
    std::string root = Const::FrameworkRoot();
    EXPECT_EQ(manager->Loader()->searchPaths(),
              (std::vector<std::string>{root + "/Lua/?.lua", root + "/Binding/Lua/?.lua"}));
    manager->InitLuaPath();  // a path already present is not added again
    EXPECT_EQ(manager->Loader()->searchPaths().size(), 2u);
    Const::DebugMode = false;
}

}  // namespace
}  // namespace hall::test
