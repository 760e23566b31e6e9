#include <gtest/gtest.h>

#include "core/Const.h"
#include "core/Core.h"
#include "core/GameDebug.h"
#include "core/TimerManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/assets/Material.h"
#include "lua/Binding.h"

using namespace hall;

namespace {

class CoreLuaTest : public ::testing::Test {
  public:
    CoreLuaTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::ResetForTests();
        Const::ResetForTests();
        RegisterCore();
        lua.OpenBindings();
    }
    ~CoreLuaTest() override {
        GameDebug::ResetForTests();
        Const::ResetForTests();
    }
    std::string Run(const std::string& code) {
        auto results = lua.DoString(code);
        return results.empty() ? "" : results[0].AsString();
    }
    engine::Engine engine;
    lua::State lua;
};

TEST_F(CoreLuaTest, ScriptsDriveTheLogger) {
    engine::LogCapture log;
    lua.DoString(R"(
        GameDebug.Log("hidden")           -- debugging is off
        GameDebug.IsDebug = true
        GameDebug.Log("plain")            -- the tag defaults to "Normal"
        GameDebug.LogError(42, "Normal")  -- any value is logged as its text
        GameDebug.Filter = "Net"
        GameDebug.Log("suppressed")
        GameDebug.LogWarning("net line", "Net")
    )");
    std::vector<std::string> texts;
    for (auto& line : log.Lines())
        texts.push_back(line.text.substr(line.text.find(":  ") + 3));
    EXPECT_EQ(texts, (std::vector<std::string>{"plain", "42", "net line"}));
    EXPECT_EQ(Run("return GameDebug.Filter"), "Net");
}

TEST_F(CoreLuaTest, ConstAndUtilAsScriptsSeeThem) {
    EXPECT_EQ(Run("return Const.AppName"), "Tidewater3");
    lua.DoString(
        "Const.isCheck = false; Const.UserId = '77'; Const.SetVersion('loginflist', 5); "
        "Const.SetVersion('mainflist', 12)");
    EXPECT_FALSE(Const::isCheck);
    EXPECT_EQ(Const::UserId, "77");
    EXPECT_EQ(Run("return Const.UpdateVesion()"), "5.12");
    EXPECT_EQ(Run("return tostring(Const.GetVerDic().mainflist)"), "12");
    EXPECT_EQ(Run("return Util.md5('abc')"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Run("return Util.ByteConvert(1500)"), "1.46KB");
    EXPECT_EQ(Run("return Util.Uid('room_12_345')"), "345");
    EXPECT_EQ(Run("return tostring(#Util.xorlist) .. ',' .. tostring(#Util.exchanges)"), "5,4");
    std::string err = Run("local ok, e = pcall(Util.md5file, '/no/such/file'); return tostring(e)");
    EXPECT_NE(err.find("md5file() fail, error:"), std::string::npos) << err;
    // No Lua manager is registered here: nothing comes back, and nothing is logged.
    EXPECT_EQ(Run("return tostring(Util.CallMethod('FlistManager', 'GetVersion', 'mainflist'))"), "nil");
    std::string bad = Run("local ok, e = pcall(Util.Int, {}); return tostring(e)");
    EXPECT_NE(bad.find("bad argument"), std::string::npos) << bad;
}

TEST_F(CoreLuaTest, ResetShaderTakesAnObjectOrAMaterial) {
    engine::Material gray("UI/DefaultGray", {});
    engine::Material unknown("Hall/NotHere", {});
    engine::GameObject* root = engine::GameObject::Create("Fx");
    engine::GameObject* child = engine::GameObject::Create("Part");
    child->transform()->SetParent(root->transform());
    root->AddComponent<engine::Renderer>()->sharedMaterials = {&gray};
    child->AddComponent<engine::Renderer>()->sharedMaterials = {&unknown, &gray};
    lua.SetGlobal("gray", lua::Value(static_cast<engine::Object*>(&gray)));
    EXPECT_EQ(Run("return tostring(Util.ResetShader(GameObject.Find('Fx')))"), "1");
    EXPECT_EQ(Run("return tostring(Util.ResetShader(gray))"), "1");
    EXPECT_EQ(Run("return tostring(Util.ResetShader(nil))"), "0");
    std::string bad = Run("local ok, e = pcall(Util.ResetShader, 'Fx'); return tostring(e)");
    EXPECT_NE(bad.find("bad argument"), std::string::npos) << bad;
    EXPECT_EQ(unknown.shaderName(), "Hall/NotHere");
}

TEST_F(CoreLuaTest, CamerasByTagAndMergedArgumentArrays) {
    engine::GameObject::Create("Plain")->SetTag("UICamera");  // tagged, but no camera
    engine::GameObject* ui = engine::GameObject::Create("UI");
    ui->SetTag("UICamera");
    ui->AddComponent<engine::Camera>();
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->SetTag("UICamera");
    second->AddComponent<engine::Camera>();
    EXPECT_EQ(Run("return Util.GetCameraByTag('UICamera').gameObject.name"), "UI");
    EXPECT_EQ(Run("return tostring(Util.GetCameraByTag('MainCamera'))"), "nil");

    Run("a, b = {1, 2}, {'x'}");
    EXPECT_EQ(Run("return table.concat(Util.MergeObjects(a, b), ',')"), "1,2,x");
    EXPECT_EQ(Run("return table.concat(Util.MergeObjects(7, b), ',')"), "7,x");  // one object: one element
    EXPECT_EQ(Run("return table.concat(Util.MergeObjects(a, 'y'), ',')"), "1,2,y");
    EXPECT_EQ(Run("return tostring(Util.MergeObjects(nil, b) == b and Util.MergeObjects(a, nil) == a)"),
              "true");
    EXPECT_EQ(Run("return tostring(Util.MergeObjects(nil, nil))"), "nil");
    EXPECT_EQ(Run("return tostring(#Util.MergeObjects({}, {}))"), "0");
}

struct Ticker : engine::Component, ITimerTarget {
    int calls = 0;
    void TimerUpdate() override { ++calls; }
};

TEST_F(CoreLuaTest, TimersFromLua) {
    auto* timer = engine::GameObject::Create("Main")->AddComponent<TimerManager>();
    auto* ticker = engine::GameObject::Create("t")->AddComponent<Ticker>();
    lua.SetGlobal("timer", lua::Value(timer));
    lua.SetGlobal("target", lua::Value(ticker));
    lua.DoString("info = TimerInfo('Ticker', target); timer:AddTimerEvent(info); timer:AddTimerEvent(info)");
    engine.RunFrames(31);  // game time 0 .. 1
    EXPECT_EQ(ticker->calls, 2);
    EXPECT_EQ(Run("return tostring(info.tick)"), "2");
    lua.DoString("timer:StopTimerEvent(info)");
    engine.RunFrames(31);
    EXPECT_EQ(ticker->calls, 2);
}

}  // namespace
