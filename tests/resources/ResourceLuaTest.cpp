// Scripts using the resource manager and spawn pools through the Lua manager.
#include "core/GameDebug.h"
#include "engine_assets/BundleTestSupport.h"
#include "lua/Registry.h"
#include "luacomponents/LuaComponents.h"
#include "luahost/LuaHostTestSupport.h"
#include "resources/ResourceManager.h"
#include "resources/Resources.h"
#include "resources/SpawnManager.h"

namespace hall::test {
namespace {

class ResourceLuaTest : public LuaHostTest {
  protected:
    // Bindings are registered, bundles built and scripts written before the facade starts. The
    // managers are fetched only after StartUp, and the download address is pointed at the built
    // bundles last, before a test loads anything.
    ResourceLuaTest() {
        GameDebug::ResetForTests();
        GameDebug::SetIsDebug(true);
        RegisterResources();
        lua::Registry::Add("luahelper", &RegisterLuaHelperLua);
        bundles.Write("panel/two.bundle.json", R"({"assets": [
            {"name": "panel/a1.tpl", "type": "template", "data": {"objects": [{"id": 1, "name": "A1"}]}},
            {"name": "panel/a2.tpl", "type": "template", "data": {"objects": [{"id": 1, "name": "A2"}]}}]})");
        bundles.Write("pb/p.bundle.json",
                      R"({"assets": [{"name": "pb/a.pb", "type": "text", "text": "A\u0000B"}]})");
        // The spawn component refers to its template by object id: ref 2 is the inactive child
        // "Chip", with a cache of two copies.
        bundles.Write("ui/tray.bundle.json",
                      R"({"assets": [{"name": "ui/tray.tpl", "type": "template", "data":
            {"objects": [{"id": 1, "name": "Tray", "components": [{"type": "UISpawnManager", "fields":
              {"caches": [{"template": {"ref": 2}, "cacheSize": 2}]}}]},
             {"id": 2, "name": "Chip", "parent": 1, "active": false}]}}]})");
        bundles.Build();
        dir.WriteStandardScripts();
        AppFacade::Instance().StartUp();
        manager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
        manager->InitStart();
        rm = AppFacade::Instance().GetManager<ResourceManager>(ManagerKeys::Resource);
        rm->m_BaseDownloadingURL = bundles.BaseUrl();
    }
    // Both are reached through static calls, so what was set here would otherwise carry over into
    // the next test of the same process.
    ~ResourceLuaTest() override {
        lua::Registry::Remove("luahelper");
        GameDebug::ResetForTests();
    }
    // The leading '=' tells Lua to show the rest of the chunk name as it stands in error messages.
    void Lua(const std::string& code) { manager->Lua()->DoBuffer(code, "=resources"); }
    // Wrapped in tostring, so a nil or a boolean comes back as readable text and not as a value
    // the caller has to unpack.
    std::string LuaText(const std::string& expression) {
        return manager->Lua()->DoString("return tostring(" + expression + ")").at(0).AsString();
    }
    // Compares with the text "true", so the condition must yield a real boolean. A bare `got`
    // holding a string would never match, hence the `~= nil` in the tests.
    bool RunUntilLua(const std::string& condition) {
        return engine.RunUntil([&] { return LuaText(condition) == "true"; }, 300);
    }

    testing::BundleWorkspace bundles;
    LuaManager* manager = nullptr;
    ResourceManager* rm = nullptr;
};

TEST_F(ResourceLuaTest, ATemplateArrivesAfterTheScriptsArgumentsAndIsInstantiated) {
    ASSERT_TRUE(rm);
    // The values after the function come back as its first parameters, followed by one entry per
    // asset in the bundle. Here that gives x, y, A1, A2. The mixed case 'Panel/Two' ends up under
    // the key "panel/two".
    Lua("got = nil\n"
        "LuaHelper.GetResManager():LoadTemplate('Panel/Two', function(x, y, t1, t2)\n"
        "  local go = Object.Instantiate(t1)\n"
        "  got = table.concat({x, y, t1.name, t2.name, go.name, tostring(go.activeSelf)}, ',')\n"
        "end, 'x', 'y')");
    ASSERT_TRUE(RunUntilLua("got ~= nil"));
    EXPECT_EQ(LuaText("got"), "x,y,A1,A2,A1(Clone),true");
    EXPECT_EQ(rm->m_LoadedAssetBundles.at("panel/two").m_ReferencedCount, 1);
    // The bundle declares no dependencies, and Lua gets an empty table whose length can be taken,
    // not nil.
    EXPECT_EQ(LuaText("#LuaHelper.GetResManager():GetAllDependencies('panel/two')"), "0");
}

TEST_F(ResourceLuaTest, BundlesArriveAsAnArrayAndProtocolsReachTheirLuaFunction) {
    // LoadPB calls `register` in the global table GolbalPbco, so the table must exist under
    // exactly this spelling before the load is started.
    Lua("names = nil\n"
        "LuaHelper.GetResManager():LoadAssetBundle('panel/two', function(list)\n"
        "  names = table.concat(list[1]:GetAllAssetNames(), ',') .. '|' .. #list\n"
        "end)\n"
        "GolbalPbco = {register = function(bytes) pb = bytes end}\n"
        "LuaHelper.GetResManager():LoadPB('pb/p')");
    ASSERT_TRUE(RunUntilLua("names ~= nil and pb ~= nil"));
    EXPECT_EQ(LuaText("names"), "panel/a1.tpl,panel/a2.tpl|1");
    // The three bytes A, 0, B give length 3 and a second byte of 0. Text cut at the zero would
    // have length 1.
    EXPECT_EQ(LuaText("#pb .. ':' .. pb:byte(2)"), "3:0") << "bytes with a zero byte reach Lua whole";
}

TEST_F(ResourceLuaTest, ScriptsFetchAndRecycleSpawnedCopies) {
    Lua("tray = nil\n"
        "LuaHelper.GetResManager():LoadTemplate('ui/tray', function(t) tray = Object.Instantiate(t) end)");
    ASSERT_TRUE(RunUntilLua("tray ~= nil"));
    engine::GameObject* tray = engine::GameObject::Find("Tray(Clone)");
    ASSERT_TRUE(tray);
    auto* spawn = tray->GetComponent<UISpawnManager>();
    ASSERT_TRUE(spawn);
    // The component is passed as its engine::Object base, yet the script below can still use its
    // own methods and fields.
    manager->Lua()->SetGlobal("spawn", lua::Value(static_cast<engine::Object*>(spawn)));
    // OnSpawn has to come first, as it prepares the caches. 'chip' and 'CHIP' both find "Chip", so
    // case does not matter. Two cached copies, two taken, one recycled: 2 - 2 + 1 leaves 1
    // available. The index 1 is the first cache, counted the Lua way.
    Lua("spawn:OnSpawn()\n"
        "local a = spawn:OnSpawnUI('chip')\n"
        "local b = spawn:Fetch('CHIP')\n"
        "spawn:OnRecycleUI(a)\n"
        "result = a.name .. ',' .. b.name .. ',' .. spawn.caches[1].availabeCount .. ',' .. "
        "tostring(spawn.caches[1].template.name)");
    EXPECT_EQ(LuaText("result"), "Chip(1),Chip(2),1,Chip");
    // A nil from a script ends as a log line.
    Lua("spawn:OnRecycle(nil)");
    EXPECT_TRUE(log.Contains("The Param Is Null"));
}

}  // namespace
}  // namespace hall::test
