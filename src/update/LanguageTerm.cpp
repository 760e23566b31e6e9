/*
 * Holds the texts of the update flow as pairs, simplified Chinese at index 0 and traditional at
 * index 1, and returns the one for the current language. Init settles the index and fills the
 * table, so it has to run before texts are requested.
 */
#include "update/LanguageTerm.h"

#include "core/Const.h"
#include "engine/Engine.h"

namespace hall {

void LanguageTerm::InitLanguage() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    // No engine and no saved setting both give -1, which the next check replaces by the default
    // language.
    curLanguageIndex = engine ? engine->settings().GetInt("Language", -1) : -1;
    if (curLanguageIndex != 0 && curLanguageIndex != 1)
        curLanguageIndex = Const::DefaultLanguage == "Chinese" ? 0 : 1;
}

void LanguageTerm::Init() {
    InitLanguage();
    SetTerm("LOADING_CONFIG", {"正在配置数据", "正在配置數據"});
    SetTerm("ERROR_CHECK_STORAGE", {"文件更新失败,请检查存储空间与网络后重新检测更新",
                                    "文件更新失敗,請檢查存儲空間與網絡後重新檢測更新"});
    SetTerm("UPDATEING_FILES", {"正在更新文件", "正在更新文件"});
    SetTerm("UNPACKING", {"正在解包文件(此过程不消耗流量)", "正在解包文件(此過程不消耗流量)"});
    SetTerm("CHECK_STORAGE", {"请检查存储空间后重试", "請檢查存儲空間後重試"});
    SetTerm("ERROR_NETWORK", {"网络异常,请检查网络后在重试!", "網絡異常,請檢查網絡後在重試!"});
    SetTerm("CHECKUPDATEING", {"检查更新", "檢查更新"});
}

void LanguageTerm::SetTerm(const std::string& key, Pair pair) {
    terms[key] = std::move(pair);
}

std::string LanguageTerm::GetTerm(const std::string& key) {
    // Uses find so that an unknown key gives an empty string without adding an entry.
    auto it = terms.find(key);
    if (it == terms.end() || curLanguageIndex < 0 || curLanguageIndex > 1) return {};
    return it->second[static_cast<size_t>(curLanguageIndex)];
}

}  // namespace hall
