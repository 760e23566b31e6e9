/*
 * Awake builds a "Languages" child holding one term source and one language switch, makes the
 * start language current, stores its index and only then lets the loading texts set themselves up.
 * The other calls reach source and switch through weak references, so once those are gone the
 * setters do nothing and the getters return an empty string. Bundles arrive through the resource
 * manager's callback: the first template in one is instantiated and recorded under the bundle's
 * name, and that record is what stops a second copy and what unloading by prefix searches.
 */
#include "ui/LocalizationManager.h"

#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/localization/LanguageSource.h"
#include "engine/localization/LanguageSwitch.h"
#include "engine/localization/Localization.h"
#include "resources/ResourceManager.h"

namespace hall {

namespace {
constexpr const char* kStartLanguage = "ChineseTraditional";
// Tied to the AddLanguage order in Init: "Chinese" gets 0 and "ChineseTraditional" gets 1, so
// reordering those calls means changing this number too.
constexpr int kStartLanguageIndex = 1;  // its position in the shell's source, counted from 0
// Read once, in Awake, so it has to be set before the manager awakes, and the object must still
// exist at that moment.
ILoadingTexts* g_loadingTexts = nullptr;
}  // namespace

void LocalizationManager::SetLoadingTexts(ILoadingTexts* texts) {
    g_loadingTexts = texts;
}

void LocalizationManager::Awake() {
    // Has to come first: SetLanguage returns without effect while the switch does not exist.
    Init();
    SetLanguage(kStartLanguage);
    engine::Engine::Current().settings().SetInt("Language", kStartLanguageIndex);
    if (g_loadingTexts) g_loadingTexts->Init();
}

void LocalizationManager::Init() {
    engine::GameObject* languages = engine::GameObject::Create("Languages");
    languages->transform()->SetParent(transform());
    languageObj = languages;
    auto* own = languages->AddComponent<engine::LanguageSource>();
    own->AddLanguage("Chinese", "zh");
    own->AddLanguage("ChineseTraditional", "zh-TW");
    source = own;
    setLanguage = languages->AddComponent<engine::LanguageSwitch>();
}

void LocalizationManager::SetLanguage(const std::string& language) {
    engine::LanguageSwitch* languageSwitch = setLanguage.Get();
    if (!languageSwitch) return;
    // ApplyLanguage takes no argument and works from this field, so the name is written before the
    // call.
    languageSwitch->language = language;
    languageSwitch->ApplyLanguage();
}

std::string LocalizationManager::GetLanguage() const {
    engine::LanguageSwitch* languageSwitch = setLanguage.Get();
    return languageSwitch ? languageSwitch->language : std::string();
}

void LocalizationManager::AddLanguage(const std::string& language, const std::string& code) {
    if (engine::LanguageSource* own = source.Get()) own->AddLanguage(language, code);
}

std::string LocalizationManager::GetTerm(const std::string& key) const {
    engine::LanguageSource* own = source.Get();
    if (!own) return {};
    // Looks up the language current in the engine, not the name held by the switch; a missing
    // translation becomes "".
    return own->GetTranslation(key, engine::Localization::CurrentLanguage()).value_or("");
}

void LocalizationManager::AddTerm(const std::string& key, std::vector<std::string> translations) {
    if (engine::LanguageSource* own = source.Get()) own->AddTerm(key).translations = std::move(translations);
}

void LocalizationManager::LoadLocalization(const std::string& abName) {
    // Tests the record, not whether its object still exists, so a name stays taken until its
    // record is erased.
    if (localizationList.count(abName)) return;
    auto* resources = ResManager();
    if (!resources) {
        GameDebug::LogError("LoadLocalization " + abName + ": no resource manager", "Normal");
        return;
    }
    // The callback may run after the manager is destroyed; the weak reference turns that case into
    // a no-op.
    engine::WeakRef<LocalizationManager> self(this);
    resources->LoadAssetBundle(abName, [self, abName](const std::vector<engine::Object*>& assets) {
        LocalizationManager* manager = self.Get();
        if (!manager || assets.empty()) return;
        manager->OnLocalizationLoaded(abName, dynamic_cast<engine::AssetBundle*>(assets.front()));
    });
}

void LocalizationManager::OnLocalizationLoaded(const std::string& abName, engine::AssetBundle* bundle) {
    // A record of the same name made meanwhile keeps its place; a second copy would be lost.
    if (!bundle || localizationList.count(abName)) return;
    engine::ObjectTemplate* first = nullptr;
    for (engine::Object* asset : bundle->LoadAllAssets(engine::AssetType::GameObject))
        if ((first = dynamic_cast<engine::ObjectTemplate*>(asset))) break;
    // Leaving without a record means a later LoadLocalization of the same name tries again.
    if (!first) return;
    engine::GameObject* parent = languageObj.Get();
    engine::GameObject* copy = engine::Instantiate(*first, parent ? parent->transform() : nullptr);
    if (!copy) return;
    copy->SetName(abName);
    localizationList[abName] = copy;
}

// An empty prefix matches every name and so unloads all recorded bundles.
void LocalizationManager::UnLoadLocalization(const std::string& prefix) {
    // Names are gathered first because erasing from the map inside the range loop would invalidate
    // its iterator.
    std::vector<std::string> collected;
    for (const auto& entry : localizationList) {
        engine::PlatformLog::Info(prefix + ":" + entry.first);
        if (entry.first.starts_with(prefix)) collected.push_back(entry.first);
    }
    for (const std::string& name : collected) {
        auto it = localizationList.find(name);
        // The copy may already be gone; its record is erased all the same, which frees the name
        // for loading again.
        if (engine::GameObject* object = it->second.Get()) engine::Destroy(object);
        localizationList.erase(it);
    }
}

}  // namespace hall
