/*
 * Holds the edited text and the focus that marks an edit in progress. Selection, clicks and
 * submits start an edit; OnTextInput applies typed bytes and commits them through Set, which
 * enforces the limit, updates the shown text and reports changes.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

namespace hall::engine {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The text cut after `limit` UTF-8 characters (whole characters only).
std::string Cut(std::string text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // The cut falls where the first surplus character begins: limit 2 on a two-byte character
        // between "a" and "b" stops at byte 3, dropping only "b".
        if (count++ == limit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

// Removes the trailing continuation bytes, then the byte that leads them, so no partial character
// is left.
void PopCharacter(std::string& text) {
    while (!text.empty() && IsContinuation(text.back()))
        text.pop_back();
    if (!text.empty()) text.pop_back();
}
}  // namespace

void InputField::Set(std::string value, bool notify) {
    value = Cut(std::move(value), m_limit);
    // Compared after the cut, so typing past the limit raises no report.
    if (value == m_text) return;
    m_text = std::move(value);
    if (Text* shown = m_textComponent.Get()) shown->text = m_text;
    if (notify) onValueChanged.Invoke(m_text);
}

void InputField::SetCharacterLimit(int limit) {
    m_limit = std::max(0, limit);
    Set(m_text, true);
}

void InputField::SetTextComponent(Text* text) {
    m_textComponent = text;
    if (text) text->text = m_text;
}

void InputField::ActivateInputField() {
    if (IsInteractable() && !readOnly) m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the report, so a listener that deactivates the field again does not raise
    // onEndEdit twice.
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

void InputField::OnSelect(BaseEventData& data) {
    Selectable::OnSelect(data);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
    Selectable::OnDeselect(data);
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (m_focused)
        DeactivateInputField();
    else
        ActivateInputField();
}

void InputField::OnTextInput(const std::string& input) {
    if (!m_focused || !IsInteractable() || readOnly) return;
    // Edits are gathered in a copy, so one input string causes at most one change report.
    std::string text = m_text;
    bool ended = false;
    for (char c : input) {
        if (c == '\b') {
            PopCharacter(text);
        } else if (c == '\n' || c == '\r') {
            ended = true;
            break;
        } else {
            text.push_back(c);
        }
    }
    // The text is committed before the edit ends, so onEndEdit receives it; input after the line
    // break is dropped.
    SetText(std::move(text));
    if (ended) DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A hidden or destroyed field loses its edit without a report: no script runs from here.
    m_focused = false;
}

}  // namespace hall::engine
