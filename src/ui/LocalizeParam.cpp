/*
 * Each time the localized element reports a localization, the component reads the text, replaces
 * its keys and writes the result back. The keys are gone from the text after that, so a changed
 * value shows only once a fresh translation has been written. Awake subscribes to the element and
 * OnDestroy unsubscribes.
 */
#include "ui/LocalizeParam.h"

#include <algorithm>

namespace hall {

std::string LocalizeParam::ReplaceAll(std::string text, const std::string& key, const std::string& value) {
    // An empty key is found at every position, so the loop below would never end.
    if (key.empty()) return text;
    // The search resumes behind the inserted value: with key "a" and value "aa", "ba" becomes
    // "baa" and the loop stops, instead of matching its own output forever.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

void LocalizeParam::Awake() {
    if (!localize) localize = GetComponent<engine::LocalizedElement>();
    if (!text) text = GetComponent<engine::Text>();
    if (engine::LocalizedElement* element = localize.Get()) {
        engine::WeakRef<LocalizeParam> self(this);
        // Kept apart from the public `localize`, which may be reassigned later; OnDestroy must
        // remove the listener from the element that has it.
        m_subscribed = element;
        m_listener = element->onLocalize.AddListener([self](const std::string&, const std::string&) {
            if (LocalizeParam* param = self.Get()) param->OnLocalize();
        });
    }
}

void LocalizeParam::OnDestroy() {
    if (engine::LocalizedElement* element = m_subscribed.Get())
        element->onLocalize.RemoveListener(m_listener);
    m_subscribed.Reset();
}

void LocalizeParam::OnLocalize() {
    engine::Text* target = text.Get();
    if (!target || target->text.empty()) return;
    std::string filled = target->text;
    // Later parameters also see text inserted by earlier ones, so insertion order can change the
    // result.
    for (const auto& [key, value] : m_paramDic)
        filled = ReplaceAll(std::move(filled), key, value);
    target->text = std::move(filled);
}

void LocalizeParam::SetParam(const std::string& key, const std::string& v) {
    auto it =
        std::find_if(m_paramDic.begin(), m_paramDic.end(), [&](const auto& p) { return p.first == key; });
    if (it != m_paramDic.end())
        it->second = v;
    else
        m_paramDic.emplace_back(key, v);
}

void LocalizeParam::RemoveParam(const std::string& key) {
    std::erase_if(m_paramDic, [&](const auto& p) { return p.first == key; });
}

void LocalizeParam::SetTerm(const std::string& term) {
    if (engine::LocalizedElement* element = localize.Get()) element->SetTerm(term);
}

}  // namespace hall
