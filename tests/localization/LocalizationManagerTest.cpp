// The localization manager from start-up on: languages, terms, localization bundles.
#include "engine/localization/LanguageSource.h"
#include "engine/localization/LanguageSwitch.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedElement.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationTestSupport.h"

namespace hall {
namespace {

using engine::Localization;

// Follows the localization manager from start-up through language switches, term definitions and
// the loading and unloading of bundles. Each test calls StartUp first, which creates the manager
// and the "Languages" object that carries its own language source and switch. Loading is
// asynchronous: a bundle has to be built before it is requested, and frames must run before its
// object appears under "Languages" and its name in localizationList. Two views are compared
// throughout, the manager's own source and the package-wide Localization lookup over the sources
// in use.
class LocalizationManagerTest : public testing::LocalizationFixture {};

TEST_F(LocalizationManagerTest, StartUpChoosesTraditionalChineseAndStoresOneWhateverWasStored) {
    // -1 stands for nothing stored and has to come first, because each round leaves a 1 behind in
    // the settings of the shared engine.
    for (int stored : {-1, 0, 1, 7}) {
        SCOPED_TRACE(stored);
        if (stored >= 0) engine.settings().SetInt("Language", stored);
        StartUp();
        EXPECT_EQ(manager->GetLanguage(), "ChineseTraditional");
        EXPECT_EQ(Localization::CurrentLanguage(), "ChineseTraditional");
        EXPECT_EQ(engine.settings().GetInt("Language", -1), 1);
        // The recorder notes the setting at the moment of the call: a 1 proves the store came
        // first, and a single entry proves there was one call.
        EXPECT_EQ(languageWhenTextsInit, std::vector<int>{1}) << "the loading texts start after the store";

        engine::GameObject* languages = manager->languageObj.Get();
        ASSERT_TRUE(languages);
        EXPECT_EQ(languages->GetName(), "Languages");
        EXPECT_EQ(languages->transform()->parent(), main->transform());
        ASSERT_TRUE(manager->source && manager->setLanguage);
        EXPECT_EQ(manager->source->gameObject(), languages);
        EXPECT_EQ(manager->setLanguage->gameObject(), languages);
        const auto& list = manager->source->languages();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].name, "Chinese");
        EXPECT_EQ(list[0].code, "zh");
        EXPECT_EQ(list[1].name, "ChineseTraditional");
        EXPECT_EQ(list[1].code, "zh-TW");
        EXPECT_TRUE(manager->localizationList.empty());

        // The next round starts from a new facade on the same engine.
        AppFacade::Instance().Clear();
        // Removes the old "Languages" object along with its parent, so the next round does not
        // find the previous source still in use.
        engine::DestroyImmediate(main);
        // The check above expects exactly one entry per round.
        languageWhenTextsInit.clear();
    }
}

TEST_F(LocalizationManagerTest, TermsFollowTheLanguageAndAreRedefinedWhole) {
    StartUp();
    manager->AddTerm("HELLO", {"你好", "妳好"});
    EXPECT_EQ(manager->GetTerm("HELLO"), "妳好");
    manager->SetLanguage("Chinese");
    EXPECT_EQ(manager->GetLanguage(), "Chinese");
    EXPECT_EQ(manager->GetTerm("HELLO"), "你好");

    // A shorter definition replaces the whole entry: position 0 becomes "嗨" and the old "妳好" at
    // position 1 is gone, not kept as a fallback.
    manager->AddTerm("HELLO", {"嗨"});
    EXPECT_EQ(manager->GetTerm("HELLO"), "嗨");
    manager->SetLanguage("ChineseTraditional");
    EXPECT_EQ(manager->GetTerm("HELLO"), "") << "the new definition has no second translation";
    EXPECT_EQ(manager->GetTerm("MISSING"), "");
}

TEST_F(LocalizationManagerTest, AnUnknownLanguageIsKeptByNameButNotTakenIntoUse) {
    StartUp();
    manager->AddTerm("HELLO", {"你好", "妳好"});
    manager->SetLanguage("French");
    // GetLanguage gives back the requested name, while CurrentLanguage gives the one really in
    // use; the two differ whenever no source knows the name.
    EXPECT_EQ(manager->GetLanguage(), "French");
    EXPECT_EQ(Localization::CurrentLanguage(), "ChineseTraditional");
    EXPECT_EQ(manager->GetTerm("HELLO"), "妳好");

    manager->AddLanguage("French", "fr");
    manager->AddLanguage("Chinese", "xx");  // a known name keeps its place and code
    ASSERT_EQ(manager->source->languages().size(), 3u);
    EXPECT_EQ(manager->source->languages()[0].code, "zh");
    // "French" was added third, so its text must stand at position 2 of the list.
    manager->AddTerm("HELLO", {"你好", "妳好", "bonjour"});
    // The same name has to be set again: adding a language does not by itself take up the earlier
    // request.
    manager->SetLanguage("French");
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
    EXPECT_EQ(manager->GetTerm("HELLO"), "bonjour");
}

TEST_F(LocalizationManagerTest, ALanguageChangeRelocalizesTheElements) {
    StartUp();
    manager->AddTerm("TITLE", {"大厅", "大廳"});
    engine::GameObject* label = engine::GameObject::Create("Label");
    auto* text = label->AddComponent<engine::Text>();
    auto* element = label->AddComponent<engine::LocalizedElement>();
    element->SetTerm("TITLE");
    EXPECT_EQ(text->text, "大廳");
    manager->SetLanguage("Chinese");
    EXPECT_EQ(text->text, "大厅");
    // No source has this language, so the switch is refused and the label keeps its last text.
    manager->SetLanguage("Klingon");
    EXPECT_EQ(text->text, "大厅");
}

TEST_F(LocalizationManagerTest, ABundleIsLoadedOnceAndLendsItsTermsWhileItsObjectLives) {
    StartUp();
    ws.Write("lang/hall.bundle.json",
             testing::LocalizationBundle("HallTerms", R"({"LOBBY": ["大厅", "大廳"]})"));
    BuildBundles();

    manager->LoadLocalization("lang/hall");
    // The name is not in localizationList yet, so a check of that list alone would let this second
    // request through and produce two children.
    manager->LoadLocalization("lang/hall");  // while the first is under way
    ASSERT_TRUE(RunUntil([&] { return manager->localizationList.count("lang/hall") > 0; }));
    manager->LoadLocalization("lang/hall");  // after it completed
    // Gives a wrongly started second load time to finish, so that the counts below would show it.
    Settle();
    // The child bears the name of the bundle, not "HallTerms", the name its template gives.
    EXPECT_EQ(LanguageChildren(), std::vector<std::string>{"lang/hall"});
    EXPECT_EQ(manager->localizationList.size(), 1u);
    // Three requests leave one reference, so a single unload is enough to release the bundle.
    EXPECT_EQ(rm->m_LoadedAssetBundles.at("lang/hall").m_ReferencedCount, 1);

    EXPECT_EQ(Localization::GetTranslation("LOBBY"), "大廳");
    EXPECT_EQ(manager->GetTerm("LOBBY"), "") << "GetTerm reads only the shell's own source";

    // The empty prefix matches every name. The list is emptied at once, but the objects are
    // checked only after a frame has run.
    manager->UnLoadLocalization("");
    EXPECT_TRUE(manager->localizationList.empty());
    engine.RunFrame();
    EXPECT_TRUE(LanguageChildren().empty());
    EXPECT_FALSE(Localization::GetTranslation("LOBBY"));

    manager->LoadLocalization("lang/hall");
    ASSERT_TRUE(RunUntil([&] { return manager->localizationList.count("lang/hall") > 0; }));
    EXPECT_EQ(Localization::GetTranslation("LOBBY"), "大廳") << "unloaded, it can be loaded again";
}

TEST_F(LocalizationManagerTest, UnloadTakesTheNamesStartingWithThePrefixAndLogsEveryName) {
    StartUp();
    for (const char* name : {"a", "b", "c"})
        ws.Write(std::string("lang/") + name + ".bundle.json",
                 testing::LocalizationBundle(name, std::string(R"({"T_)") + name + R"(": ["x", "y"]})"));
    BuildBundles();
    for (const char* name : {"lang/a", "lang/b", "lang/c"})
        manager->LoadLocalization(name);
    ASSERT_TRUE(RunUntil([&] { return manager->localizationList.size() == 3; }));

    // Drops the lines written while loading, so the checks below see only what unloading logs.
    log.Clear();
    manager->UnLoadLocalization("lang/a");
    manager->UnLoadLocalization("LANG/");  // the prefix is compared with case
    engine.RunFrame();
    EXPECT_EQ(LanguageChildren(), (std::vector<std::string>{"lang/b", "lang/c"}));
    // Each line is prefix:name, written for names that do not match as well. "LANG/:lang/a" is not
    // listed because the first call had already removed lang/a.
    for (const char* line :
         {"lang/a:lang/a", "lang/a:lang/b", "lang/a:lang/c", "LANG/:lang/b", "LANG/:lang/c"})
        EXPECT_TRUE(log.Contains(line)) << line;

    manager->UnLoadLocalization("");
    engine.RunFrame();
    EXPECT_TRUE(LanguageChildren().empty());
    EXPECT_TRUE(manager->localizationList.empty());
    EXPECT_TRUE(Localization::Sources().size() == 1u) << "only the shell's own source is left";
}

TEST_F(LocalizationManagerTest, AFailedOrEmptyBundleRecordsNothingAndALaterLoadTriesAgain) {
    StartUp();
    // This bundle builds and loads but contains just a text asset, so there is no template to make
    // an object from.
    ws.Write("lang/empty.bundle.json",
             R"({"assets": [{"name": "lang/readme.txt", "type": "text", "text": "x"}]})");
    BuildBundles();

    manager->LoadLocalization("lang/late");  // not built yet
    manager->LoadLocalization("lang/empty");
    // Nothing will be recorded, so there is no condition to wait for; a fixed run of frames lets
    // both loads end.
    Settle();
    EXPECT_TRUE(manager->localizationList.empty());
    EXPECT_TRUE(LanguageChildren().empty());

    ws.Write("lang/late.bundle.json", testing::LocalizationBundle("Late", R"({"LATE": ["迟", "遲"]})"));
    BuildBundles();
    // Works only if the failed attempt left no mark under this name; a leftover "loading" entry
    // would block the retry.
    manager->LoadLocalization("lang/late");
    ASSERT_TRUE(RunUntil([&] { return manager->localizationList.count("lang/late") > 0; }));
    EXPECT_EQ(Localization::GetTranslation("LATE"), "遲");
}

TEST_F(LocalizationManagerTest, ALoadFinishingAfterTheManagerIsGoneDoesNothing) {
    StartUp();
    ws.Write("lang/hall.bundle.json",
             testing::LocalizationBundle("HallTerms", R"({"LOBBY": ["大厅", "大廳"]})"));
    BuildBundles();
    manager->LoadLocalization("lang/hall");
    // Fetched before the manager is removed, since it cannot be reached through the manager
    // afterwards. The object itself lives on under "Main", so a late child would show up here.
    engine::GameObject* languages = manager->languageObj.Get();
    // Must come before any frame runs, so that the load is still pending when its manager goes.
    AppFacade::Instance().RemoveManager(ManagerKeys::Localization);
    Settle();
    EXPECT_EQ(languages->ChildCount(), 0);
    // An exception in the late completion would be counted here, so zero means the callback ended
    // quietly.
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

}  // namespace
}  // namespace hall
