#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Base.h"
#include "engine/GameObject.h"
#include "ui/LoadingTexts.h"

namespace hall::engine {
class AssetBundle;
class LanguageSource;
class LanguageSwitch;
}  // namespace hall::engine

namespace hall {

// The shell's languages and term sources. On creation it builds the child "Languages" with
// the shell's own source (simplified and traditional Chinese, in that order) and a language
// switch, starts in traditional Chinese and stores "Language" = 1 for the loading-scene
// texts. Localization bundles loaded through it live as children of "Languages", lending
// their terms while they exist. Lives on "Main" under "LocalizationManager".
class LocalizationManager : public Manager {
  public:
    const char* TypeName() const override { return "LocalizationManager"; }

    void Init();
    void SetLanguage(const std::string& language);
    std::string GetLanguage() const;
    void AddLanguage(const std::string& language, const std::string& code);
    // The translation in the shell's own source for the current language ("" when it has none).
    std::string GetTerm(const std::string& key) const;
    void AddTerm(const std::string& key, std::vector<std::string> translations);
    void LoadLocalization(const std::string& abName);
    void UnLoadLocalization(const std::string& prefix);

    engine::WeakRef<engine::GameObject> languageObj;
    engine::WeakRef<engine::LanguageSource> source;
    engine::WeakRef<engine::LanguageSwitch> setLanguage;
    std::map<std::string, engine::WeakRef<engine::GameObject>> localizationList;

    // Set up once "Language" is stored (the loading flow's texts, handed down by the update
    // folder's registration); nothing when unset. Not owned; nullptr clears.
    static void SetLoadingTexts(ILoadingTexts* texts);

    void Awake() override;

  private:
    void OnLocalizationLoaded(const std::string& abName, engine::AssetBundle* bundle);
};

}  // namespace hall
