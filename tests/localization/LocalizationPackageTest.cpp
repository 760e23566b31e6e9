// The engine's localisation package: sources in use, the current language, localized elements.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTreeData.h"
#include "engine/localization/LanguageSource.h"
#include "engine/localization/LanguageSwitch.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizationComponentTypes.h"
#include "engine/localization/LocalizedElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponentTypes.h"

namespace hall::engine {
namespace {

// Exercises the localization package without the manager: sources register languages and terms,
// Localization picks the current language and looks terms up across the sources, and localized
// elements write the result into their Text. The fixture sets up one source with two languages,
// and its Label helper builds a label whose notifications are recorded. Tests set the current
// language before creating a label, because a label localizes at once and does nothing while no
// translation is found. The position of a language within its source selects the translation.
LanguageSource* AddSource(const std::string& objectName, const std::vector<LanguageInfo>& languages) {
    auto* source = GameObject::Create(objectName)->AddComponent<LanguageSource>();
    for (const auto& language : languages)
        source->AddLanguage(language.name, language.code);
    return source;
}

class LocalizationPackageTest : public ::testing::Test {
  protected:
    LocalizationPackageTest() {
        own = AddSource("Own", {{"Chinese", "zh"}, {"ChineseTraditional", "zh-TW"}});
        own->AddTerm("TITLE").translations = {"大厅", "大廳"};
        own->AddTerm("SUB").translations = {"副", "副題"};
    }
    // A label localizing `term`, with every raise of its notification recorded together with
    // the text the label showed at that moment.
    LocalizedElement* Label(const std::string& term, const std::string& secondary = {}) {
        GameObject* label = GameObject::Create("Label");
        text = label->AddComponent<Text>();
        // A marker: if it is still there later, the element wrote nothing.
        text->text = "designer text";
        auto* element = label->AddComponent<LocalizedElement>();
        // Attached before SetTerm, since that call already localizes and its notification would
        // otherwise be missed. The listener reads the text member when it is raised, so after a
        // second Label call it reports the newest label's text.
        element->onLocalize.AddListener([this](const std::string& primary, const std::string& second) {
            raised.push_back(primary + "|" + second + "|" + text->text);
        });
        element->SetTerm(term, secondary);
        return element;
    }

    // Declared ahead of the pointers and ready before the constructor body, which already creates
    // objects in it.
    Engine engine;
    LanguageSource* own = nullptr;
    Text* text = nullptr;
    std::vector<std::string> raised;
};

TEST_F(LocalizationPackageTest, OnlyALanguageOfASourceInUseBecomesCurrent) {
    EXPECT_EQ(Localization::CurrentLanguage(), "");
    EXPECT_FALSE(Localization::GetTranslation("TITLE")) << "no language yet";
    EXPECT_FALSE(Localization::SetCurrentLanguage("French"));
    EXPECT_TRUE(Localization::SetCurrentLanguage("ChineseTraditional"));
    EXPECT_EQ(Localization::GetTranslation("TITLE"), "大廳");
    // "chinese" is refused although "Chinese" exists, and a refused switch leaves the current
    // language as it was.
    EXPECT_FALSE(Localization::SetCurrentLanguage("chinese")) << "names are compared exactly";
    EXPECT_EQ(Localization::CurrentLanguage(), "ChineseTraditional");

    auto* languageSwitch = own->gameObject()->AddComponent<LanguageSwitch>();
    // Setting the field only notes the name; ApplyLanguage is what passes it on to Localization.
    languageSwitch->language = "Chinese";
    EXPECT_EQ(Localization::CurrentLanguage(), "ChineseTraditional") << "only applying switches";
    EXPECT_TRUE(languageSwitch->ApplyLanguage());
    EXPECT_EQ(Localization::GetTranslation("TITLE"), "大厅");
}

TEST_F(LocalizationPackageTest, AnElementWritesItsTextBeforeItsNotificationAndFollowsTheLanguage) {
    Localization::SetCurrentLanguage("Chinese");
    Label("TITLE", "SUB");
    EXPECT_EQ(text->text, "大厅");
    // Each entry is primary|secondary|text shown. The third part already equals the first, so the
    // text was written before the listener ran.
    EXPECT_EQ(raised, std::vector<std::string>{"大厅|副|大厅"});

    // Of these three calls only the first changes anything, so one entry is added: the second
    // repeats the current language and the third names an unknown one.
    Localization::SetCurrentLanguage("ChineseTraditional");
    Localization::SetCurrentLanguage("ChineseTraditional");  // no change: no localization
    Localization::SetCurrentLanguage("French");
    EXPECT_EQ(raised, (std::vector<std::string>{"大厅|副|大厅", "大廳|副題|大廳"}));
}

TEST_F(LocalizationPackageTest, AnElementWithoutATranslationWritesAndRaisesNothing) {
    Localization::SetCurrentLanguage("Chinese");
    for (const char* term : {"", "MISSING"}) {
        Label(term);
        EXPECT_EQ(text->text, "designer text") << term;
    }
    // One translation for two languages: position 0 gives "短" in Chinese, position 1 has nothing,
    // and the label keeps its old text instead of going blank.
    own->AddTerm("SHORT").translations = {"短"};
    LocalizedElement* element = Label("SHORT");
    EXPECT_EQ(text->text, "短");
    Localization::SetCurrentLanguage("ChineseTraditional");
    EXPECT_EQ(text->text, "短") << "no translation at the second position";
    element->SetTerm("TITLE", "MISSING");
    // Only the primary term decides whether the element localizes; the missing secondary shows as
    // the empty part between the bars.
    EXPECT_EQ(raised.back(), "大廳||大廳") << "a missing secondary term gives an empty secondary";
}

TEST_F(LocalizationPackageTest, SourcesLendTheirTermsWhileTheyExistAndTheFirstInUseWins) {
    Localization::SetCurrentLanguage("Chinese");
    // A source with the languages the other way round: positions are per source.
    LanguageSource* bundle = AddSource("Bundle", {{"ChineseTraditional", "zh-TW"}, {"Chinese", "zh"}});
    bundle->AddTerm("TITLE").translations = {"別的", "别的"};
    bundle->AddTerm("ROOM").translations = {"房間", "房间"};
    // Both sources have TITLE, and the one created first answers. ROOM exists only in the second,
    // where Chinese is at position 1, so its second text is read; using the first source's
    // position 0 would give "房間".
    EXPECT_EQ(Localization::GetTranslation("TITLE"), "大厅");
    EXPECT_EQ(Localization::GetTranslation("ROOM"), "房间");
    EXPECT_EQ(Localization::Sources(), (std::vector<LanguageSource*>{own, bundle}));

    // No frame runs before the checks, so the source has to leave the list as soon as its object
    // is destroyed.
    Destroy(bundle->gameObject());
    EXPECT_FALSE(Localization::GetTranslation("ROOM"));
    EXPECT_EQ(Localization::Sources(), std::vector<LanguageSource*>{own});

    // The language of a source no longer in use is not known any more.
    LanguageSource* french = AddSource("French", {{"French", "fr"}});
    EXPECT_TRUE(Localization::HasLanguage("French"));
    // Destroys the component alone; that is enough to withdraw its languages.
    DestroyImmediate(french);
    EXPECT_FALSE(Localization::SetCurrentLanguage("French"));
}

TEST_F(LocalizationPackageTest, ADestroyedElementIsNotLocalizedAndAListenerMayDestroyItsElement) {
    Localization::SetCurrentLanguage("Chinese");
    LocalizedElement* first = Label("TITLE");
    // Added after the first localization, so it fires at the next language change, while
    // Localization is still going through the elements.
    first->onLocalize.AddListener(
        [first](const std::string&, const std::string&) { DestroyImmediate(first); });
    // This call points the text member at the second label, which is the one checked from here on.
    Label("TITLE");
    Localization::SetCurrentLanguage("ChineseTraditional");
    EXPECT_EQ(text->text, "大廳") << "the second label still follows";
    // A second change shows that the destroyed element is no longer visited and that the remaining
    // one was not lost with it.
    Localization::SetCurrentLanguage("Chinese");
    EXPECT_EQ(text->text, "大厅");
}

TEST_F(LocalizationPackageTest, TemplatesCarrySourcesSwitchesAndElements) {
    // The template refers to components by type name, so both sets of types are registered before
    // it is parsed.
    RegisterUiComponentTypes();
    RegisterLocalizationComponentTypes();
    std::string error;
    auto data = ObjectTreeData::Parse(R"({"objects": [
        {"id": 1, "name": "Terms", "components": [
          {"type": "LanguageSource", "fields": {
            "languages": [{"name": "Chinese", "code": "zh"}, {"name": "Elvish"}],
            "terms": {"ROOM": ["房间", "Sambë"]}}},
          {"type": "LanguageSwitch", "fields": {"language": "Elvish"}}]},
        {"id": 2, "name": "Label", "parent": 1, "components": [
          {"type": "Text", "fields": {"text": "?"}},
          {"type": "LocalizedElement", "fields": {"term": "ROOM", "secondaryTerm": "TITLE"}}]}]})",
                                      ObjectTreeData::Shape::Template, error);
    ASSERT_TRUE(data) << error;
    // Chosen before the build, and possible because the fixture's own source has Chinese; the
    // label can then localize on creation, with ROOM coming from the source in the same template.
    Localization::SetCurrentLanguage("Chinese");
    GameObject* root = ObjectBuilder::Build(*data).at(0);
    GameObject* label = root->ChildObject(0);
    EXPECT_EQ(label->GetComponent<Text>()->text, "房间") << "localized on creation";

    // "Elvish" is known only through the source just built. It has no code, which is allowed, and
    // takes position 1, hence "Sambë".
    root->GetComponent<LanguageSwitch>()->ApplyLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), "Elvish");
    EXPECT_EQ(label->GetComponent<Text>()->text, "Sambë");

    // A copy of the live object carries the same data.
    GameObject* copy = Instantiate(*root);
    auto* copied = copy->GetComponent<LanguageSource>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetLanguageIndex("Elvish"), 1);
    EXPECT_EQ(copied->GetTranslation("ROOM", "Elvish"), "Sambë");
    EXPECT_EQ(copy->ChildObject(0)->GetComponent<LocalizedElement>()->secondaryTerm, "TITLE");

    // Three malformed shapes: a bare string where a list of translations belongs, a language
    // without a name, and translations that are numbers. Each has to fail while parsing, before
    // any object is built.
    for (const char* bad : {R"({"terms": {"ROOM": "房间"}})", R"({"languages": [{"code": "zh"}]})",
                            R"({"terms": {"ROOM": [1, 2]}})"}) {
        std::string objects =
            std::string(R"({"objects": [{"id": 1, "components": [{"type": "LanguageSource", "fields": )") +
            bad + "}]}]}";
        EXPECT_FALSE(ObjectTreeData::Parse(objects, ObjectTreeData::Shape::Template, error)) << bad;
    }
}

}  // namespace
}  // namespace hall::engine
