// The sample's entry scripts, scrambled by the content tool into a data directory, started by
// the Lua manager through the registry, and driven by frames on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/Core.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "lua/Binding.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/LuaConst.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"
#include "support/TempDir.h"

using namespace hall;
namespace fs = std::filesystem;

namespace {

// Starts the sample's Lua scripts from a scrambled copy in a temporary data folder and checks what
// they did through the captured log and Lua expressions. The constructor resets process-wide state
// and points the engine at that folder, so this is in place before the managers start. The test
// then scrambles, registers, starts and runs frames in that order, each step building on the one
// before.
class SampleScriptsTest : public ::testing::Test {
  public:
    SampleScriptsTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        Const::ResetForTests();
        LuaConst::ResetForTests();
        GameDebug::SetIsDebug(true);  // the sample reports through the shell's logger
        engine.application().persistentDataPath = dir.string();
    }
    ~SampleScriptsTest() override {
        // Runs while the engine member is still alive, since members are destroyed only after this
        // body. The facade is cleared before the objects are destroyed.
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine.DestroyAllObjects(true);
        GameDebug::ResetForTests();
    }
    hall::testing::TempDir temp{"hall-sample"};
    fs::path dir = temp.path();
    engine::Engine engine;
    engine::LogCapture log;
};

TEST_F(SampleScriptsTest, EntryScriptsRunFromScrambledFilesAndHearTheHub) {
    std::string source = std::string(std::getenv("HALL_SOURCE_DIR")) + "/content/sample/lua";
    std::string cmd =
        std::string(HALLPACK_EXE) + " scramble '" + source + "' '" + (dir / "lua").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(fs::exists(dir / "lua/UpdateHelp/FlistManager.lua"));

    RegisterCore();
    RegisterLuaHost();
    engine::GameObject::Create("Main");
    AppFacade::Instance().StartUp();  // adds the Lua manager (and the other managers that exist)
    auto* lua = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
    ASSERT_NE(lua, nullptr);
    lua->InitStart();
    EXPECT_TRUE(log.Contains("sample: Main started"));

    engine.RunFrames(30);  // frames at 0 .. 29/30 s: 48 fixed steps of 20 ms
    // Gives -1 when the expression returns nothing, so a missing result is not mistaken for a
    // count of zero.
    auto number = [&](const std::string& expr) {
        auto r = lua->Lua()->DoString("return " + expr);
        return r.empty() ? -1.0 : r[0].AsNumber(-1);
    };
    EXPECT_EQ(number("Sample.frames"), 30);
    EXPECT_EQ(number("Sample.lateFrames"), 30);
    // The last frame is at 29/30 s, about 966.7 ms; divided by 20 ms that makes 48 whole steps.
    EXPECT_EQ(number("Sample.fixedSteps"), 48);

    CSFrameMessager::Notify("SampleHello", {lua::Value("from the shell"), lua::Value(7)});
    auto events = lua->Lua()->DoString("return Sample.events[1]");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].AsString(), "registered,from the shell,7");

    // The version-list module answers the shell's questions on a real list.
    std::ofstream(dir / "mainflist.txt") << "version=12\nbaseurl=http://127.0.0.1/\nlua/Main.lua|"
                                         << "0123456789abcdef0123456789abcdef|10\n";
    auto version = lua->CallFunction("FlistManager.GetVersion",
                                     {lua::Value("mainflist"), lua::Value(dir.string() + "/")});
    ASSERT_TRUE(version && !version->empty());
    EXPECT_EQ((*version)[0].AsNumber(), 12);
    // The same question through Util.CallMethod, which hands its results back in a table, hence
    // the index [1].
    auto viaUtil = lua->Lua()->DoString(
        "return Util.CallMethod('FlistManager', 'GetVersion', 'mainflist', '" + dir.string() + "/')[1]");
    ASSERT_EQ(viaUtil.size(), 1u);
    EXPECT_EQ(viaUtil[0].AsNumber(), 12);
    auto missing = lua->CallFunction("FlistManager.GetVersion",
                                     {lua::Value("loginflist"), lua::Value(dir.string() + "/")});
    // No loginflist.txt was written: the call itself must still succeed and merely bring back no
    // value.
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->empty() || (*missing)[0].IsNil());
}

}  // namespace
