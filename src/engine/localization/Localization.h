#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hall::engine {

class LanguageSource;
class LocalizedElement;

// The localisation package of the current engine: the sources in use, the current language
// and the localized elements that follow it. Main thread only.
class Localization {
  public:
    // Empty until a language is first set.
    static std::string CurrentLanguage();
    // Makes `language` current when a source in use knows it; every localized element
    // re-localizes when the language actually changes. Whether the language is known.
    static bool SetCurrentLanguage(const std::string& language);
    static bool HasLanguage(const std::string& language);
    // The translation of `term` into the current language from the first source in use
    // (in the order they came into use) that has one.
    static std::optional<std::string> GetTranslation(const std::string& term);
    static std::vector<LanguageSource*> Sources();
    // Every localized element localizes again.
    static void LocalizeAll();

  private:
    friend class LanguageSource;
    friend class LocalizedElement;
    static void AddSource(LanguageSource* source);
    static void RemoveSource(LanguageSource* source);
    static void AddElement(LocalizedElement* element);
    static void RemoveElement(LocalizedElement* element);
};

}  // namespace hall::engine
