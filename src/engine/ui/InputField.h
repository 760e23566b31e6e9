#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace hall::engine {

// A single-line text input. Selecting it starts an edit; typed text (through the event
// system) changes the text while it is being edited; a submit, a line break or a
// deselection ends the edit. `onValueChanged` reports every change of the text (also by
// code), `onEndEdit` the text at the end of each edit.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public ITextInputHandler {
  public:
    const char* TypeName() const override { return "InputField"; }

    const std::string& text() const { return m_text; }
    // Cut to the character limit; raises `onValueChanged` when the text changes.
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

    // Characters (not bytes); 0: no limit.
    int characterLimit() const { return m_limit; }
    void SetCharacterLimit(int limit);
    bool readOnly = false;

    Text* textComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(Text* text);

    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    // Ends the edit (raising `onEndEdit`) when one is going on.
    void DeactivateInputField();

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    // Appends the text; "\b" deletes the last character, a line break ends the edit.
    void OnTextInput(const std::string& input) override;

  protected:
    void OnDisable() override;

  private:
    void Set(std::string value, bool notify);
    std::string m_text;
    int m_limit = 0;
    WeakRef<Text> m_textComponent;
    bool m_focused = false;
};

}  // namespace hall::engine
