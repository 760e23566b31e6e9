// The localization manager and LocalizeParam as the scripts use them.
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedElement.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationTestSupport.h"
#include "lua/Binding.h"
#include "luacomponents/LuaComponents.h"
#include "ui/LocalizeParam.h"

namespace hall {
namespace {

// Drives the localization manager, its bundle loading and LocalizeParam through Lua, then checks
// the results from both sides of the binding. The constructor starts the managers first and then
// opens the bindings, so a script can fetch the running manager through LuaHelper. Run executes
// statements and Eval brings one expression back as text; Lua globals set by one call stay visible
// to the next because both use the same state.
class LocalizationLuaTest : public testing::LocalizationFixture {
  protected:
    LocalizationLuaTest() {
        StartUp();
        lua.OpenBindings();
        RegisterLuaHelperLua(lua);
    }
    // Wrapping in tostring lets one string comparison serve for strings, numbers and booleans: a
    // comparison comes back as "true", a number as "2".
    std::string Eval(const std::string& expression) {
        auto results = lua.DoString("return tostring(" + expression + ")");
        return results.empty() ? "" : results[0].AsString();
    }
    void Run(const std::string& code) { lua.DoString(code); }

    lua::State lua;
};

TEST_F(LocalizationLuaTest, ScriptsSwitchLanguagesAndDefineTerms) {
    Run("lm = LuaHelper.GetLocalizationManager()");
    EXPECT_EQ(Eval("lm:GetLanguage()"), "ChineseTraditional");
    Run("lm:AddTerm('HELLO', {'你好', '妳好'})");
    EXPECT_EQ(Eval("lm:GetTerm('HELLO')"), "妳好");
    Run("lm:SetLanguage('Chinese')");
    EXPECT_EQ(Eval("lm:GetTerm('HELLO')"), "你好");
    EXPECT_EQ(manager->GetLanguage(), "Chinese");

    // Elements are read as texts; numbers as Lua prints them.
    Run("lm:AddTerm('N', {1, 2.5})");
    // "Chinese" is still in use from the switch above, so position 0 is read; after the next
    // switch it is position 1.
    EXPECT_EQ(manager->GetTerm("N"), "1");
    Run("lm:SetLanguage('ChineseTraditional')");
    EXPECT_EQ(manager->GetTerm("N"), "2.5");
    Run("lm:AddLanguage('French', 'fr')");
    // Positions count from 0 here, unlike Lua tables: the two start-up languages hold 0 and 1, so
    // the added one gets 2.
    EXPECT_EQ(Eval("lm.source:GetLanguageIndex('French')"), "2");

    EXPECT_EQ(Eval("lm.languageObj.name"), "Languages");
    EXPECT_EQ(Eval("lm.setLanguage.language"), "ChineseTraditional");
    // The manager reads its language through this component. Clearing the reference leaves the
    // package's current language alone, which is why the last check still finds the earlier one.
    Run("lm.setLanguage = nil");
    EXPECT_EQ(Eval("lm:GetLanguage()"), "") << "without a language switch there is no language";
    Run("lm:SetLanguage('Chinese')");
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "ChineseTraditional");
}

TEST_F(LocalizationLuaTest, ScriptsLoadAndUnloadLocalizationBundles) {
    ws.Write("lang/hall.bundle.json",
             testing::LocalizationBundle("HallTerms", R"({"LOBBY": ["大厅", "大廳"]})"));
    BuildBundles();
    Run("LuaHelper.GetLocalizationManager():LoadLocalization('lang/hall')");
    ASSERT_TRUE(RunUntil([&] { return manager->localizationList.size() == 1; }));
    // The argument is a prefix, so 'lang' also takes 'lang/hall'.
    Run("LuaHelper.GetLocalizationManager():UnLoadLocalization('lang')");
    EXPECT_TRUE(manager->localizationList.empty());
}

TEST_F(LocalizationLuaTest, ScriptsSetParametersAndTerms) {
    manager->AddTerm("SCORE", {"{0}分", "{0}點"});
    engine::GameObject* label = engine::GameObject::Create("Label");
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<engine::LocalizedElement>();
    auto* param = label->AddComponent<LocalizeParam>();
    lua.SetGlobal("param", lua::Value(param));
    lua.SetGlobal("labelText", lua::Value(text));

    // Parameters may be set before there is a term; the text stays empty until SetTerm supplies
    // something to fill in.
    Run("param:SetParam('{0}', '9'); param:SetParam('{1}', 'x'); param:RemoveParam('{1}')");
    EXPECT_EQ(text->text, "");
    Run("param:SetTerm('SCORE')");
    // Start-up left traditional Chinese in use, so "{0}點" is chosen and {0} becomes 9.
    EXPECT_EQ(text->text, "9點");
    EXPECT_EQ(Eval("param.text == labelText"), "true");
    EXPECT_EQ(Eval("param.localize.term"), "SCORE");
}

}  // namespace
}  // namespace hall
