// The loading flow's built-in texts and how their language is chosen.
#include <gtest/gtest.h>

#include "core/Const.h"
#include "engine/Engine.h"
#include "localization/LocalizationTestSupport.h"
#include "update/LanguageTerm.h"

namespace hall {
namespace {

// Checks that the loading texts are found by key and by a static language index, which comes from
// the stored "Language" setting or, failing that, from Const::DefaultLanguage. The setting has to
// be written before Init or InitLanguage runs, since GetTerm afterwards reads only the index and
// the table. The engine member supplies the settings. A second fixture repeats the check behind a
// full start-up, where the localization manager writes the setting before the texts are
// initialised.
class LanguageTermTest : public ::testing::Test {
  protected:
    // These three are statics that outlive the fixture, so without this reset a test would start
    // with the index, terms or default left by the one before.
    ~LanguageTermTest() override {
        Const::DefaultLanguage = "ChineseTraditional";
        LanguageTerm::terms.clear();
        LanguageTerm::curLanguageIndex = 0;
    }
    engine::Engine engine;
};

TEST_F(LanguageTermTest, TheSevenTextsInBothLanguages) {
    struct Row {
        const char* key;
        const char* simplified;
        const char* traditional;
    };
    const Row rows[] = {
        {"LOADING_CONFIG", "正在配置数据", "正在配置數據"},
        {"ERROR_CHECK_STORAGE", "文件更新失败,请检查存储空间与网络后重新检测更新",
         "文件更新失敗,請檢查存儲空間與網絡後重新檢測更新"},
        {"UPDATEING_FILES", "正在更新文件", "正在更新文件"},
        {"UNPACKING", "正在解包文件(此过程不消耗流量)", "正在解包文件(此過程不消耗流量)"},
        {"CHECK_STORAGE", "请检查存储空间后重试", "請檢查存儲空間後重試"},
        {"ERROR_NETWORK", "网络异常,请检查网络后在重试!", "網絡異常,請檢查網絡後在重試!"},
        {"CHECKUPDATEING", "检查更新", "檢查更新"},
    };
    for (int language : {0, 1}) {
        engine.settings().SetInt("Language", language);
        // The second pass runs Init over a table that is already filled; the size check below
        // shows that it does not grow.
        LanguageTerm::Init();
        ASSERT_EQ(LanguageTerm::curLanguageIndex, language);
        EXPECT_EQ(LanguageTerm::terms.size(), std::size(rows));
        for (const Row& row : rows)
            EXPECT_EQ(LanguageTerm::GetTerm(row.key), language == 0 ? row.simplified : row.traditional)
                << row.key << " in " << language;
    }
    EXPECT_EQ(LanguageTerm::GetTerm("NO_SUCH_KEY"), "");
}

TEST_F(LanguageTermTest, TheStoredLanguageOrElseTheDefaultChoosesTheIndex) {
    struct Case {
        int stored;  // -2: absent
        const char* defaultLanguage;
        int expected;
    };
    // A stored 0 or 1 wins over the default; a stored 2, -1 or 7 counts as absent. Of the defaults
    // tried, "Chinese" gives 0 and the other two give 1, so {7, "ChineseTraditional"} ends at 1.
    const Case cases[] = {
        {-2, "ChineseTraditional", 1},
        {-2, "Chinese", 0},
        {-2, "English", 1},
        {0, "ChineseTraditional", 0},
        {1, "Chinese", 1},
        {2, "Chinese", 0},
        {-1, "Chinese", 0},
        {7, "ChineseTraditional", 1},
    };
    for (const Case& c : cases) {
        // Without this, an absent row placed after a stored one would read the earlier row's
        // value.
        engine.settings().DeleteAll();
        if (c.stored != -2) engine.settings().SetInt("Language", c.stored);
        Const::DefaultLanguage = c.defaultLanguage;
        LanguageTerm::InitLanguage();
        EXPECT_EQ(LanguageTerm::curLanguageIndex, c.expected) << c.stored << " " << c.defaultLanguage;
    }
}

TEST_F(LanguageTermTest, SetTermAddsOrReplaces) {
    LanguageTerm::curLanguageIndex = 1;
    LanguageTerm::SetTerm("X", {"a", "b"});
    LanguageTerm::SetTerm("X", {"c", "d"});
    EXPECT_EQ(LanguageTerm::GetTerm("X"), "d");
    LanguageTerm::curLanguageIndex = 5;
    EXPECT_EQ(LanguageTerm::GetTerm("X"), "") << "an index out of range reads nothing";
}

// With the executable's wiring, the start-up of the localization manager leaves the loading
// texts in traditional Chinese, whatever was stored before.
class LanguageTermStartUpTest : public testing::LocalizationFixture {
  protected:
    ~LanguageTermStartUpTest() override {
        Const::DefaultLanguage = "ChineseTraditional";
        LanguageTerm::terms.clear();
        LanguageTerm::curLanguageIndex = 0;
    }
};

TEST_F(LanguageTermStartUpTest, TheLocalizationManagerStartsTheTextsInTraditionalChinese) {
    // The default and the stored 0 would each lead to index 0 by themselves, so the 1 below can
    // only come from the manager storing 1 before it calls Init.
    Const::DefaultLanguage = "Chinese";
    engine.settings().SetInt("Language", 0);
    StartUp(&LanguageTerm::Init);
    EXPECT_EQ(LanguageTerm::curLanguageIndex, 1);
    EXPECT_EQ(LanguageTerm::GetTerm("CHECKUPDATEING"), "檢查更新");
}

}  // namespace
}  // namespace hall
