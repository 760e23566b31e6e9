// Parameters filled into translated texts at each localization.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/localization/LanguageSource.h"
#include "engine/localization/LanguageSwitch.h"
#include "engine/localization/LocalizedElement.h"
#include "engine/ui/Text.h"
#include "ui/LocalizeParam.h"

namespace hall {
namespace {

using engine::GameObject;

// A source with both languages, the current language, and a label with a text, a localized
// element and a parameter filler.
class LocalizeParamTest : public ::testing::Test {
  protected:
    LocalizeParamTest() {
        GameObject* languages = GameObject::Create("Languages");
        source = languages->AddComponent<engine::LanguageSource>();
        source->AddLanguage("Chinese", "zh");
        source->AddLanguage("ChineseTraditional", "zh-TW");
        source->AddTerm("SCORE").translations = {"第{0}局 {1}分 {0}", "第{0}局 {1}分 {0}!"};
        source->AddTerm("PLAIN").translations = {"无参数", "無參數"};
        languageSwitch = languages->AddComponent<engine::LanguageSwitch>();
        Use("Chinese");

        GameObject* label = GameObject::Create("Label");
        text = label->AddComponent<engine::Text>();
        element = label->AddComponent<engine::LocalizedElement>();
        param = label->AddComponent<LocalizeParam>();
    }
    void Use(const std::string& language) {
        languageSwitch->language = language;
        languageSwitch->ApplyLanguage();
    }

    engine::Engine engine;
    engine::LanguageSource* source = nullptr;
    engine::LanguageSwitch* languageSwitch = nullptr;
    engine::Text* text = nullptr;
    engine::LocalizedElement* element = nullptr;
    LocalizeParam* param = nullptr;
};

TEST_F(LocalizeParamTest, TakesTheElementAndTheTextOfItsObject) {
    EXPECT_EQ(param->localize.Get(), element);
    EXPECT_EQ(param->text.Get(), text);
    EXPECT_EQ(element->onLocalize.ListenerCount(), 1u);
}

TEST_F(LocalizeParamTest, ParametersAreFilledInAtTheNextLocalizationOnly) {
    param->SetParam("{0}", "3");
    param->SetParam("{1}", "5");
    EXPECT_EQ(text->text, "") << "setting a parameter rewrites nothing";
    param->SetTerm("SCORE");
    EXPECT_EQ(element->term, "SCORE");
    EXPECT_EQ(text->text, "第3局 5分 3") << "a key that occurs twice is replaced at both places";

    param->SetParam("{0}", "4");
    EXPECT_EQ(text->text, "第3局 5分 3");
    Use("ChineseTraditional");
    EXPECT_EQ(text->text, "第4局 5分 4!");

    param->RemoveParam("{1}");
    param->RemoveParam("{9}");
    EXPECT_EQ(text->text, "第4局 5分 4!");
    element->OnLocalize();
    EXPECT_EQ(text->text, "第4局 {1}分 4!");
}

TEST_F(LocalizeParamTest, ParametersApplyInInsertionOrderEachOnThePreviousResult) {
    // {0} -> {1} first, then {1} -> x: both keys end as x. An overwritten value keeps its place.
    param->SetParam("{0}", "{1}");
    param->SetParam("{1}", "x");
    param->SetParam("{0}", "{1}");
    param->SetTerm("SCORE");
    EXPECT_EQ(text->text, "第x局 x分 x");

    param->RemoveParam("{0}");
    param->SetParam("{0}", "{1}");  // now after {1}: its {1} stays
    element->OnLocalize();
    EXPECT_EQ(text->text, "第{1}局 x分 {1}");
}

TEST_F(LocalizeParamTest, AnEmptyKeyIsSkippedAndAFillerWithoutTextDoesNothing) {
    param->SetParam("", "zzz");
    param->SetTerm("PLAIN");
    EXPECT_EQ(text->text, "无参数");

    param->SetParam("参", "X");
    param->text.Reset();
    param->SetTerm("PLAIN");
    EXPECT_EQ(text->text, "无参数");
}

TEST_F(LocalizeParamTest, ReplaceAllWorksLeftToRightOnTheOriginalText) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"a{0}b{0}", "{0}", "3", "a3b3"},
        {"{0}", "{0}", "{0}{0}", "{0}{0}"},  // a value holding the key is not replaced again
        {"aaa", "aa", "b", "ba"},
        {"{A}{a}", "{a}", "x", "{A}x"},
        {"abc", "", "x", "abc"},
        {"", "{0}", "x", ""},
        {"{0}{0}", "{0}", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizeParam::ReplaceAll(c.text, c.key, c.value), c.expected) << c.text << " / " << c.key;
}

TEST_F(LocalizeParamTest, ADestroyedFillerLeavesTheElementWorking) {
    param->SetParam("{0}", "3");
    engine::DestroyImmediate(param);
    EXPECT_EQ(element->onLocalize.ListenerCount(), 0u);
    element->SetTerm("SCORE");
    EXPECT_EQ(text->text, "第{0}局 {1}分 {0}");
}

}  // namespace
}  // namespace hall
