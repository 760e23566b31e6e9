#include <stdexcept>

#include "LuaTestSupport.h"
#include "engine/GameObject.h"

namespace hall::lua::test {
namespace {

using CallsTest = LuaTest;
struct HostTag {};

TEST_F(CallsTest, FunctionsAreFoundByDottedName) {
    Run("function Top(a) return 'top', a end\n"
        "Mod = {Inner = {f = function(a, b, c) return a + b + c end}}\n"
        "Mod.g = function() return 'g' end\n");
    auto top = lua.CallFunction("Top", {Value(5)});
    ASSERT_TRUE(top);
    EXPECT_EQ((*top)[0].AsString(), "top");
    EXPECT_EQ((*top)[1].AsNumber(), 5);
    EXPECT_EQ(lua.Call<double>("Mod.Inner.f", 1, 2, 3), 6);
    EXPECT_EQ(lua.Call<std::string>("Mod.g"), "g");
    // Redefining a function takes effect at the next call: nothing stale is kept.
    Run("Mod.g = function() return 'new g' end");
    EXPECT_EQ(lua.Call<std::string>("Mod.g"), "new g");
    EXPECT_FALSE(log.Contains("not exists"));
}

TEST_F(CallsTest, AMissingFunctionYieldsNothingAndOneLogLine) {
    Run("Mod = {value = 5, sub = 'text'}\n"
        "Meta = setmetatable({}, {__index = function(_, k) return function() return k end end})\n"
        "Strict = setmetatable({}, {__index = function(_, k) error('undeclared ' .. k) end})\n"
        "Strict2 = {inner = Strict}\n");
    const char* names[] = {"NoSuchTable.f",     "NoSuchFunction",
                           "Mod.missing",       "Mod.value",
                           "Mod.sub.len",
                           "Meta.anything",  // the last part is read raw: __index is not asked
                           "Strict.x.f",     // an intermediate __index that raises finds nothing
                           "Strict2.inner.y.z", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_FALSE(lua.CallFunction(name, {}));
        EXPECT_EQ(log.Count(std::string("Lua function ") + name + " not exists"), 1u);
    }
    EXPECT_EQ(lua_gettop(lua.L()), 0);
}

TEST_F(CallsTest, ALuaErrorCarriesMessageAndTracebackAndTheVmStaysUsable) {
    lua.DoBuffer(
        "local function inner() error('broken rule') end\n"
        "function Outer() inner() end\n",
        "@/data/lua/Rules.lua");
    try {
        lua.CallFunction("Outer", {});
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_STREQ(e.what(), "/data/lua/Rules.lua:1: broken rule");
        EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
        EXPECT_NE(e.Traceback().find("Rules.lua:2"), std::string::npos);
        // It is the engine's script error: the frame loop logs it with its traceback.
        const engine::ScriptError* asScript = &e;
        EXPECT_EQ(asScript->Traceback(), e.Traceback());
    }
    EXPECT_EQ(lua_gettop(lua.L()), 0);
    Run("function Ok() return 1 end");
    EXPECT_EQ(lua.Call<int>("Ok"), 1);

    try {
        Run("error({code = 1})");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_STREQ(e.what(), "(error object is a table value)");
    }
    try {
        Run("local x = ");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("test:1:"), std::string::npos);
    }
}

TEST_F(CallsTest, ErrorsInsideBoundFunctionsBecomeLuaErrors) {
    lua.Class<HostTag>("Host")
        .Static("Throw", []() -> int { throw std::runtime_error("disk full"); })
        .Static("CallBack", [this](const std::string& name) {
            // A Lua error in a call the C++ callback makes into Lua.
            return lua.Call<int>(name).value_or(-1);
        });
    lua.DoBuffer(
        "function Fails() local t = nil; return t.x end\n"
        "function Works() return 42 end\n"
        "function Run(name) return Host.CallBack(name) end\n",
        "@/data/lua/Host.lua");
    EXPECT_EQ(ErrorOf("Host.Throw()"), "test:1: disk full");
    EXPECT_EQ(ErrorOf("local ok, e = pcall(Host.Throw)\nassert(not ok and e:find('disk full'))"), "");
    try {
        lua.Call<int>("Run", std::string("Fails"));
        FAIL() << "no error";
    } catch (const LuaError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("/data/lua/Host.lua:1:"), std::string::npos) << message;
        EXPECT_NE(message.find("attempt to index"), std::string::npos) << message;
    }
    EXPECT_EQ(lua.Call<int>("Run", std::string("Works")), 42);
    EXPECT_EQ(lua_gettop(lua.L()), 0);
}

TEST_F(CallsTest, CallbacksNeverUseAReleasedReferenceOrADestroyedOwner) {
    Run("calls = 0\nfunction Count(n) calls = calls + (n or 1) return calls end");
    auto* owner = engine::GameObject::Create("Owner");
    LuaCallback callback(lua.GetFunction("Count"), owner);
    LuaCallback copy = callback;
    ASSERT_TRUE(callback.IsValid());
    EXPECT_EQ(callback.Call({Value(2)})->at(0).AsNumber(), 2);
    EXPECT_TRUE(copy.SameFunction(callback));

    engine::DestroyImmediate(owner);
    EXPECT_FALSE(callback.IsValid());
    EXPECT_FALSE(callback.Call({}));

    LuaCallback unowned(lua.GetFunction("Count"));
    LuaCallback alias = unowned;
    alias.Release();  // releases it for every copy
    EXPECT_FALSE(unowned.IsValid());
    EXPECT_FALSE(unowned.Call({}));
    EXPECT_EQ(lua.GetGlobal("calls").AsNumber(), 2);
}

TEST_F(CallsTest, ReferencesOutliveTheirVmInertly) {
    auto state = std::make_unique<State>();
    state->DoString("function F() return 1 end t = {}");
    FunctionRef f = state->GetFunction("F");
    TableRef t = state->GetGlobal("t").AsTable();
    ASSERT_TRUE(f.IsValid());
    state.reset();
    EXPECT_FALSE(f.IsValid());
    EXPECT_TRUE(f.Call({}).empty());
    t.Set("x", Value(1));
    EXPECT_TRUE(t.Get("x").IsNil());
}

TEST_F(CallsTest, ClosingFromInsideACallWaitsForTheOutermostReturn) {
    lua.Class<HostTag>("Host").Static("Close", [this]() { lua.Close(); });
    Run("function CloseAndContinue() Host.Close() return 'still running' end");
    auto results = lua.CallFunction("CloseAndContinue", {});
    ASSERT_TRUE(results);
    EXPECT_EQ((*results)[0].AsString(), "still running");
    EXPECT_FALSE(lua.IsOpen());
    EXPECT_FALSE(lua.CallFunction("CloseAndContinue", {}));
}

}  // namespace
}  // namespace hall::lua::test
