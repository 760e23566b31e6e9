// What Lua sees of localisation: the localization manager, LocalizeParam and the package's
// source, language switch and localized element (ButtonImageTerm has no script interface).
#include <cstdio>

#include "engine/localization/LanguageSource.h"
#include "engine/localization/LanguageSwitch.h"
#include "engine/localization/LocalizedElement.h"
#include "lua/Binding.h"
#include "ui/LocalizationManager.h"
#include "ui/LocalizeParam.h"
#include "ui/Ui.h"

namespace hall {

namespace {

using engine::GameObject;
using engine::LanguageSource;
using engine::LanguageSwitch;
using engine::LocalizedElement;

// An element of a term's array as its text: numbers as Lua prints them, other values empty.
std::string ElementText(const lua::Value& v) {
    if (v.IsString()) return v.AsString();
    if (v.IsNumber()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.14g", v.AsNumber());
        return buffer;
    }
    return {};
}

void RegisterPackageLua(lua::State& lua) {
    lua.Class<LanguageSource, engine::Component>("LanguageSource")
        .Method("AddLanguage", &LanguageSource::AddLanguage)
        .Method("GetLanguageIndex", &LanguageSource::GetLanguageIndex)
        .Method("GetTermsList", &LanguageSource::GetTermsList);
    lua.Class<LanguageSwitch, engine::Component>("LanguageSwitch")
        .Field("language", &LanguageSwitch::language)
        .Method("ApplyLanguage", &LanguageSwitch::ApplyLanguage);
    lua.Class<LocalizedElement, engine::Component>("LocalizedElement")
        .Field("term", &LocalizedElement::term)
        .Field("secondaryTerm", &LocalizedElement::secondaryTerm)
        .Method(
            "SetTerm", [](LocalizedElement& e, const std::string& term) { e.SetTerm(term); },
            [](LocalizedElement& e, const std::string& term, const std::string& secondary) {
                e.SetTerm(term, secondary);
            })
        .Method("OnLocalize", [](LocalizedElement& e) { e.OnLocalize(); });
}

void RegisterManagerLua(lua::State& lua) {
    lua.DeclareBase<Base, engine::Component>();
    lua.DeclareBase<Manager, Base>();
    lua.Class<LocalizationManager, Manager>("LocalizationManager")
        .Method("Init", &LocalizationManager::Init)
        .Method("SetLanguage", &LocalizationManager::SetLanguage)
        .Method("GetLanguage", &LocalizationManager::GetLanguage)
        .Method("AddLanguage", &LocalizationManager::AddLanguage)
        .Method("GetTerm", &LocalizationManager::GetTerm)
        .Method("AddTerm",
                [](LocalizationManager& m, const std::string& key, lua::TableRef table) {
                    std::vector<std::string> translations;
                    const int length = table ? table.Length() : 0;
                    for (int i = 1; i <= length; ++i)
                        translations.push_back(ElementText(table.Get(i)));
                    table.Release();
                    m.AddTerm(key, std::move(translations));
                })
        .Method("LoadLocalization", &LocalizationManager::LoadLocalization)
        .Method("UnLoadLocalization", &LocalizationManager::UnLoadLocalization)
        .Property(
            "languageObj", [](LocalizationManager& m) { return m.languageObj.Get(); },
            [](LocalizationManager& m, GameObject* o) { m.languageObj = o; })
        .Property(
            "source", [](LocalizationManager& m) { return m.source.Get(); },
            [](LocalizationManager& m, LanguageSource* s) { m.source = s; })
        .Property(
            "setLanguage", [](LocalizationManager& m) { return m.setLanguage.Get(); },
            [](LocalizationManager& m, LanguageSwitch* s) { m.setLanguage = s; });
}

void RegisterLocalizeParamLua(lua::State& lua) {
    lua.Class<LocalizeParam, engine::Component>("LocalizeParam")
        .Method("SetParam", &LocalizeParam::SetParam)
        .Method("RemoveParam", &LocalizeParam::RemoveParam)
        .Method("SetTerm", &LocalizeParam::SetTerm)
        .Property(
            "localize", [](LocalizeParam& p) { return p.localize.Get(); },
            [](LocalizeParam& p, LocalizedElement* e) { p.localize = e; })
        .Property(
            "text", [](LocalizeParam& p) { return p.text.Get(); },
            [](LocalizeParam& p, engine::Text* t) { p.text = t; });
}

}  // namespace

void RegisterLocalizationLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterLocalizationLua");
    RegisterPackageLua(lua);
    RegisterManagerLua(lua);
    RegisterLocalizeParamLua(lua);
}

}  // namespace hall
