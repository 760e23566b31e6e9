#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace hall::engine {

struct LanguageInfo {
    std::string name;
    std::string code;
};

// One term: its translations by the position of each language in its source.
struct TermRecord {
    std::string term;
    std::vector<std::string> translations;
};

// A set of languages and of terms translated into them. A source is in use by the
// localisation package from its creation until it is destroyed: a source on an object loaded
// from a bundle lends its terms for as long as the object lives.
class LanguageSource : public Component {
  public:
    const char* TypeName() const override { return "LanguageSource"; }

    // Adds a language at the end; a name already present keeps its place and code.
    void AddLanguage(const std::string& name, const std::string& code);
    // Position of the language of that name, or -1.
    int GetLanguageIndex(const std::string& name) const;
    const std::vector<LanguageInfo>& languages() const { return m_languages; }

    // The record of `term`, added empty when the source has none yet.
    TermRecord& AddTerm(const std::string& term);
    TermRecord* GetTermData(const std::string& term);
    const TermRecord* GetTermData(const std::string& term) const;
    std::vector<std::string> GetTermsList() const;
    // The translation of `term` into `language`; nothing when either is unknown here or the
    // term has no translation at that language's position.
    std::optional<std::string> GetTranslation(const std::string& term, const std::string& language) const;

    // Replaces everything (templates carry sources as data).
    void SetLanguages(std::vector<LanguageInfo> languages) { m_languages = std::move(languages); }
    const std::map<std::string, TermRecord>& terms() const { return m_terms; }

    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<LanguageInfo> m_languages;
    std::map<std::string, TermRecord> m_terms;
};

}  // namespace hall::engine
