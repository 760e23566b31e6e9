/*
 * Describes the localisation components to the component factory, so that they can be filled from
 * JSON and captured back to it. The two custom fields each consist of a check, a function that
 * applies the value to the component and one that captures it. The apply functions convert without
 * testing types, so they rely on the check having accepted the value first. Plain string members
 * are registered by member pointer instead.
 */
#include "engine/localization/LocalizationComponentTypes.h"

#include "engine/assets/ComponentFactory.h"
#include "engine/localization/LanguageSource.h"
#include "engine/localization/LanguageSwitch.h"
#include "engine/localization/LocalizedElement.h"

namespace hall::engine {

namespace {

using nlohmann::json;

// An empty array passes, so a term may come without translations.
bool IsStringArray(const json& value) {
    if (!value.is_array()) return false;
    for (const auto& e : value)
        if (!e.is_string()) return false;
    return true;
}

ComponentField LanguagesField() {
    return ComponentField{"languages",
                          [](const json& value) {
                              if (!value.is_array()) return false;
                              for (const auto& e : value)
                                  if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
                                      (e.contains("code") && !e["code"].is_string()))
                                      return false;
                              return true;
                          },
                          [](Component& c, const json& value, const TemplateRefs&) {
                              auto& source = static_cast<LanguageSource&>(c);
                              // AddLanguage drops a repeated name, and the languages after it move
                              // up: A, A, B puts B at position 1, the position at which its
                              // translations are then read.
                              for (const auto& e : value)
                                  source.AddLanguage(e["name"].get<std::string>(),
                                                     e.value("code", std::string()));
                          },
                          [](const Component& c, CaptureRefs&) {
                              json out = json::array();
                              // The code is written even when empty, which the check accepts again
                              // on loading.
                              for (const auto& language : static_cast<const LanguageSource&>(c).languages())
                                  out.push_back({{"name", language.name}, {"code", language.code}});
                              return out;
                          }};
}

ComponentField TermsField() {
    return ComponentField{"terms",
                          [](const json& value) {
                              if (!value.is_object()) return false;
                              for (const auto& [key, translations] : value.items())
                                  if (!IsStringArray(translations)) return false;
                              return true;
                          },
                          [](Component& c, const json& value, const TemplateRefs&) {
                              auto& source = static_cast<LanguageSource&>(c);
                              // Replaces the whole translation list of each named term; terms of
                              // the source that the JSON does not name stay as they are.
                              for (const auto& [key, translations] : value.items())
                                  source.AddTerm(key).translations =
                                      translations.get<std::vector<std::string>>();
                          },
                          [](const Component& c, CaptureRefs&) {
                              json out = json::object();
                              for (const auto& [key, record] : static_cast<const LanguageSource&>(c).terms())
                                  out[key] = record.translations;
                              return out;
                          }};
}

}  // namespace

void RegisterLocalizationComponentTypes() {
    auto& factory = ComponentFactory::Instance();
    // The two fields do not depend on each other's order: terms are stored by position without
    // looking at the languages.
    factory.Register<LanguageSource>("LanguageSource").Custom(LanguagesField()).Custom(TermsField());
    factory.Register<LanguageSwitch>("LanguageSwitch").Field("language", &LanguageSwitch::language);
    factory.Register<LocalizedElement>("LocalizedElement")
        .Field("term", &LocalizedElement::term)
        .Field("secondaryTerm", &LocalizedElement::secondaryTerm);
}

}  // namespace hall::engine
