/*
 * Keeps the chosen index within the option list and the caption in step with it. Value changes go
 * through Set, except in ClearOptions, which resets the index silently.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace hall::engine {

void Dropdown::SetOptions(std::vector<OptionData> options) {
    m_options = std::move(options);
    // Fits the old index to the new list: index 4 with two options becomes 1 and is reported.
    Set(m_value, true);
    // Set returns early when the index is unchanged, yet the option's text may differ.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts)
        m_options.push_back({text, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_options.clear();
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
    int last = std::max(0, static_cast<int>(m_options.size()) - 1);
    int v = std::clamp(value, 0, last);
    if (v == m_value) return;
    m_value = v;
    // The caption is updated before listeners run, so they see the new state.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
    Text* caption = m_caption.Get();
    if (!caption) return;
    caption->text =
        m_value < static_cast<int>(m_options.size()) ? m_options[static_cast<size_t>(m_value)].text : "";
}

void Dropdown::Show() {
    if (IsInteractable()) m_expanded = true;
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

void Dropdown::OnCancel(BaseEventData&) {
    Hide();
}

}  // namespace hall::engine
