#pragma once

#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace hall::engine {

// A list of options of which one is chosen (`value`, an index). A click or a submit opens the
// list, a cancel closes it; the caption text shows the chosen option; `onValueChanged`
// reports every change of the index.
class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
  public:
    struct OptionData {
        std::string text;
        WeakRef<Sprite> image;
    };

    const char* TypeName() const override { return "Dropdown"; }

    const std::vector<OptionData>& options() const { return m_options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    // Empties the list; the value goes back to 0 without a report.
    void ClearOptions();

    int value() const { return m_value; }
    // Clamped to the options (0 without any).
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void RefreshShownValue();

    Text* captionText() const { return m_caption.Get(); }
    void SetCaptionText(Text* text) {
        m_caption = text;
        RefreshShownValue();
    }

    bool IsExpanded() const { return m_expanded; }
    void Show();
    void Hide() { m_expanded = false; }

    UIEvent<int> onValueChanged;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnCancel(BaseEventData& data) override;

  private:
    void Set(int value, bool notify);
    std::vector<OptionData> m_options;
    WeakRef<Text> m_caption;
    int m_value = 0;
    bool m_expanded = false;
};

}  // namespace hall::engine
