/*
 * Holds the current language and weak lists of sources and elements, one set per engine, and
 * routes lookups and language changes between them. AddSource and AddElement create the state on
 * first use; the other functions only look for it and treat its absence as no language and no
 * sources. A language change runs LocalizeAll, whose elements come back through GetTranslation.
 */
#include "engine/localization/Localization.h"

#include <algorithm>

#include "engine/localization/LanguageSource.h"
#include "engine/localization/LocalizedElement.h"
#include "engine/services/EngineLocal.h"

namespace hall::engine {

namespace {

struct LocalizationState {
    std::string current;
    std::vector<WeakRef<LanguageSource>> sources;
    std::vector<WeakRef<LocalizedElement>> elements;
    // EngineLocal needs this method for the frame hook that owns the state; there is nothing to do
    // each frame.
    void OnFrame() {}
};

EngineLocal<LocalizationState>& States() {
    static EngineLocal<LocalizationState> states(Engine::FramePhase::EndOfFrame);
    return states;
}

std::vector<LanguageSource*> LiveSources(LocalizationState& state) {
    std::vector<LanguageSource*> out;
    for (const auto& ref : state.sources)
        if (LanguageSource* source = ref.Get()) out.push_back(source);
    return out;
}

}  // namespace

std::string Localization::CurrentLanguage() {
    auto state = States().Find();
    return state ? state->current : std::string();
}

bool Localization::HasLanguage(const std::string& language) {
    auto state = States().Find();
    if (!state) return false;
    for (LanguageSource* source : LiveSources(*state))
        if (source->GetLanguageIndex(language) >= 0) return true;
    return false;
}

bool Localization::SetCurrentLanguage(const std::string& language) {
    // A known language implies a live source and so an existing state, which is why the pointer
    // below is not tested.
    if (!HasLanguage(language)) return false;
    auto state = States().Find();
    if (state->current == language) return true;
    // Must be stored before LocalizeAll, because the elements read the current language back while
    // they localize.
    state->current = language;
    LocalizeAll();
    return true;
}

std::optional<std::string> Localization::GetTranslation(const std::string& term) {
    auto state = States().Find();
    if (!state || state->current.empty()) return std::nullopt;
    // A source lacking the term or the language gives nothing, and the next one is asked.
    for (LanguageSource* source : LiveSources(*state))
        if (auto translation = source->GetTranslation(term, state->current)) return translation;
    return std::nullopt;
}

std::vector<LanguageSource*> Localization::Sources() {
    auto state = States().Find();
    return state ? LiveSources(*state) : std::vector<LanguageSource*>{};
}

void Localization::LocalizeAll() {
    auto state = States().Find();
    if (!state) return;
    // An element's listeners may create or destroy elements: walk a copy.
    std::vector<WeakRef<LocalizedElement>> elements = state->elements;
    for (const auto& ref : elements)
        if (LocalizedElement* element = ref.Get()) element->OnLocalize();
}

void Localization::AddSource(LanguageSource* source) {
    auto state = States().Get();
    if (!state) return;
    std::erase_if(state->sources, [](const auto& ref) { return !ref; });
    // A source already listed keeps its place, so adding it again does not change the lookup
    // order.
    if (std::find(state->sources.begin(), state->sources.end(), WeakRef<LanguageSource>(source)) ==
        state->sources.end())
        state->sources.emplace_back(source);
}

void Localization::RemoveSource(LanguageSource* source) {
    // Find, not Get: a removal must not create the state.
    auto state = States().Find();
    if (!state) return;
    WeakRef<LanguageSource> ref(source);
    std::erase_if(state->sources, [&](const auto& r) { return r == ref || !r; });
}

void Localization::AddElement(LocalizedElement* element) {
    auto state = States().Get();
    if (!state) return;
    std::erase_if(state->elements, [](const auto& ref) { return !ref; });
    // No duplicate test here, unlike AddSource: each call adds an entry, and LocalizeAll visits
    // each entry.
    state->elements.emplace_back(element);
}

void Localization::RemoveElement(LocalizedElement* element) {
    auto state = States().Find();
    if (!state) return;
    WeakRef<LocalizedElement> ref(element);
    std::erase_if(state->elements, [&](const auto& r) { return r == ref || !r; });
}

}  // namespace hall::engine
