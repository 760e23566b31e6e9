/*
 * Keeps an ordered list of languages and a map of terms, joined by position: a term's translation
 * into a language sits at the index that language has in the list. Awake enters the source in
 * Localization and OnDestroy withdraws it.
 */
#include "engine/localization/LanguageSource.h"

#include "engine/localization/Localization.h"

namespace hall::engine {

void LanguageSource::AddLanguage(const std::string& name, const std::string& code) {
    if (GetLanguageIndex(name) >= 0) return;
    m_languages.push_back({name, code});
}

int LanguageSource::GetLanguageIndex(const std::string& name) const {
    for (size_t i = 0; i < m_languages.size(); ++i)
        if (m_languages[i].name == name) return static_cast<int>(i);
    return -1;
}

TermRecord& LanguageSource::AddTerm(const std::string& term) {
    // try_emplace leaves an existing record and its translations untouched, so only a new one
    // needs its term filled in.
    auto [it, added] = m_terms.try_emplace(term);
    if (added) it->second.term = term;
    return it->second;
}

TermRecord* LanguageSource::GetTermData(const std::string& term) {
    auto it = m_terms.find(term);
    return it == m_terms.end() ? nullptr : &it->second;
}

const TermRecord* LanguageSource::GetTermData(const std::string& term) const {
    auto it = m_terms.find(term);
    return it == m_terms.end() ? nullptr : &it->second;
}

std::vector<std::string> LanguageSource::GetTermsList() const {
    std::vector<std::string> out;
    out.reserve(m_terms.size());
    for (const auto& entry : m_terms)
        out.push_back(entry.first);
    return out;
}

std::optional<std::string> LanguageSource::GetTranslation(const std::string& term,
                                                          const std::string& language) const {
    int index = GetLanguageIndex(language);
    const TermRecord* record = GetTermData(term);
    // A record may hold fewer translations than there are languages: with two languages and one
    // translation, index 1 gives nothing. An empty string stored at the position still counts as a
    // translation.
    if (index < 0 || !record || static_cast<size_t>(index) >= record->translations.size())
        return std::nullopt;
    return record->translations[static_cast<size_t>(index)];
}

void LanguageSource::Awake() {
    Localization::AddSource(this);
}

void LanguageSource::OnDestroy() {
    Localization::RemoveSource(this);
}

}  // namespace hall::engine
