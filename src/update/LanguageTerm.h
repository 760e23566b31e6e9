#pragma once

#include <array>
#include <map>
#include <string>

namespace hall {

// The loading flow's own texts in simplified (index 0) and traditional (index 1) Chinese,
// usable before any script or language bundle is there.
class LanguageTerm {
  public:
    using Pair = std::array<std::string, 2>;

    static inline std::map<std::string, Pair> terms;
    static inline int curLanguageIndex = 0;

    // The persistent "Language" when it is 0 or 1; otherwise 0 for a default language of
    // "Chinese" and 1 for any other.
    static void InitLanguage();
    // InitLanguage, then the seven texts of the loading flow.
    static void Init();
    static void SetTerm(const std::string& key, Pair pair);
    // The text of the current language; "" for a key without texts.
    static std::string GetTerm(const std::string& key);
};

}  // namespace hall
