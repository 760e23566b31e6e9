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
        // Fourteen significant digits with sign, point and exponent take at most 21 characters, as
        // in -1.2345678901234e-308, so 32 leaves room for the terminator. The format drops
        // trailing zeros: 3.0 becomes "3" and 0.5 stays "0.5".
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.14g", v.AsNumber());
        return buffer;
    }
    // An empty text still takes up its place in the array, so the translations after it keep
    // matching their languages.
    return {};
}

// Binds the package's classes. Member functions and fields are passed directly where one C++
// signature serves the script as it is; lambdas stand in where a call has optional arguments.
void RegisterPackageLua(lua::State& lua) {
    lua.Class<LanguageSource, engine::Component>("LanguageSource")
        .Doc("A set of languages and of terms translated into them; in use while it exists.")
        .Method("AddLanguage", &LanguageSource::AddLanguage)
        .Doc("AddLanguage(name, code): adds a language at the end (a known name keeps its place).")
        .Method("GetLanguageIndex", &LanguageSource::GetLanguageIndex)
        .Doc("Position of the language of that name, or -1.")
        .Method("GetTermsList", &LanguageSource::GetTermsList)
        .Doc("The names of its terms.");
    lua.Class<LanguageSwitch, engine::Component>("LanguageSwitch")
        .Doc("Carries a language name; applying it makes that language current.")
        .Field("language", &LanguageSwitch::language)
        .Doc("The language's name.")
        .Method("ApplyLanguage", &LanguageSwitch::ApplyLanguage)
        .Doc("Makes the language current; whether it was known.");
    // SetTerm is given two callables under one name, so a script may leave out the secondary term:
    // SetTerm("title") reaches the first and SetTerm("title", "font") the second.
    lua.Class<LocalizedElement, engine::Component>("LocalizedElement")
        .Doc(
            "Shows the translation of its term on its object's text (or image), again whenever the language "
            "changes.")
        .Field("term", &LocalizedElement::term)
        .Doc("The term shown.")
        .Field("secondaryTerm", &LocalizedElement::secondaryTerm)
        .Doc("A second term whose translation goes with the localize event.")
        .Method(
            "SetTerm", [](LocalizedElement& e, const std::string& term) { e.SetTerm(term); },
            [](LocalizedElement& e, const std::string& term, const std::string& secondary) {
                e.SetTerm(term, secondary);
            })
        .Doc("SetTerm(term[, secondary]): takes the terms and localizes at once.")
        .Method("OnLocalize", [](LocalizedElement& e) { e.OnLocalize(); })
        .Doc("Localizes now; whether a translation was found.");
}

// Declares the chain from LocalizationManager through Manager and Base to Component, then binds
// the manager. Base and Manager are only named as links here and get no methods of their own.
void RegisterManagerLua(lua::State& lua) {
    lua.DeclareBase<Base, engine::Component>();
    lua.DeclareBase<Manager, Base>();
    // The three properties at the end wrap weak references. Reading one gives the object, or a
    // null pointer once it is gone. Assigning one redirects the C++ methods as well: after a new
    // `source` is set, AddTerm, AddLanguage and GetTerm work on that source.
    lua.Class<LocalizationManager, Manager>("LocalizationManager")
        .Doc("The shell's languages and term sources (LuaHelper.GetLocalizationManager()).")
        .Method("Init", &LocalizationManager::Init)
        .Doc("Builds the \"Languages\" child with the shell's own source and language switch.")
        .Method("SetLanguage", &LocalizationManager::SetLanguage)
        .Doc("Makes the language of that name current.")
        .Method("GetLanguage", &LocalizationManager::GetLanguage)
        .Doc("The current language's name.")
        .Method("AddLanguage", &LocalizationManager::AddLanguage)
        .Doc("AddLanguage(name, code): adds a language to the shell's own source.")
        .Method("GetTerm", &LocalizationManager::GetTerm)
        .Doc("The translation of a term in the shell's own source for the current language (\"\" when none).")
        .Method("AddTerm",
                [](LocalizationManager& m, const std::string& key, lua::TableRef table) {
                    // Converts the script's array to strings by position. {"a", 5, true} becomes
                    // "a", "5" and "", where the first belongs to "Chinese" and the second to
                    // "ChineseTraditional", the order in which Init adds the languages.
                    std::vector<std::string> translations;
                    // Without a table the length is 0, and the term is still added, with no
                    // translations.
                    const int length = table ? table.Length() : 0;
                    // Lua arrays start at 1 and include their last index, hence the bounds; the
                    // C++ vector built from them starts at 0.
                    for (int i = 1; i <= length; ++i)
                        translations.push_back(ElementText(table.Get(i)));
                    // The reference is given back only after the last element was read; from here
                    // on the strings in `translations` are the function's own copies.
                    table.Release();
                    // The manager assigns the whole array to the term, so calling this again for a
                    // known key replaces what that term held instead of appending to it.
                    m.AddTerm(key, std::move(translations));
                })
        .Doc("AddTerm(key, translations): adds a term with an array of translations in language order.")
        .Method("LoadLocalization", &LocalizationManager::LoadLocalization)
        .Doc("Loads a localization bundle by name; its terms are used while it stays loaded.")
        .Method("UnLoadLocalization", &LocalizationManager::UnLoadLocalization)
        .Doc("Unloads every localization bundle whose name starts with the prefix.")
        .Property(
            "languageObj", [](LocalizationManager& m) { return m.languageObj.Get(); },
            [](LocalizationManager& m, GameObject* o) { m.languageObj = o; })
        .Doc("The \"Languages\" object.")
        .Property(
            "source", [](LocalizationManager& m) { return m.source.Get(); },
            [](LocalizationManager& m, LanguageSource* s) { m.source = s; })
        .Doc("The shell's own language source.")
        .Property(
            "setLanguage", [](LocalizationManager& m) { return m.setLanguage.Get(); },
            [](LocalizationManager& m, LanguageSwitch* s) { m.setLanguage = s; })
        .Doc("The shell's language switch.");
}

// Binds LocalizeParam with its two weak references as properties. A newly assigned `text` is used
// from the next localization, because the component looks it up each time it fills the parameters
// in.
void RegisterLocalizeParamLua(lua::State& lua) {
    lua.Class<LocalizeParam, engine::Component>("LocalizeParam")
        .Doc("Fills named parameters into the translated text of its object at each localization.")
        .Method("SetParam", &LocalizeParam::SetParam)
        .Doc("SetParam(key, value): replaces key by value in the text from the next localization.")
        .Method("RemoveParam", &LocalizeParam::RemoveParam)
        .Doc("Stops replacing the key.")
        .Method("SetTerm", &LocalizeParam::SetTerm)
        .Doc("Sets the element's term and localizes with the parameters filled in.")
        .Property(
            "localize", [](LocalizeParam& p) { return p.localize.Get(); },
            [](LocalizeParam& p, LocalizedElement* e) { p.localize = e; })
        .Doc("The localized element it works with.")
        .Property(
            "text", [](LocalizeParam& p) { return p.text.Get(); },
            [](LocalizeParam& p, engine::Text* t) { p.text = t; })
        .Doc("The text element written.");
}

}  // namespace

// Entry point for the script side of localisation; it binds classes only and creates no manager or
// component.
void RegisterLocalizationLua(lua::State& lua) {
    // Declared before the registrations so that its scope spans all three of them and ends when
    // the function returns.
    lua::StackGuard guard(lua.L(), "RegisterLocalizationLua");
    // The package's classes go first, ahead of the two classes whose properties hand out sources,
    // switches and localized elements.
    RegisterPackageLua(lua);
    RegisterManagerLua(lua);
    RegisterLocalizeParamLua(lua);
}

}  // namespace hall
