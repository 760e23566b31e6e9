// What Lua sees of the engine's UI: rectangles, canvases, canvas groups, graphics and the
// elements the scripts set and read (their events are bound through EventUtil).
#include "engine/assets/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lua/Binding.h"
#include "ui/Ui.h"

namespace hall {

namespace {

using namespace engine;

void RegisterLayout(lua::State& lua) {
    lua.Class<RectTransform, Component>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot)
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax);
    lua.Class<Canvas, Component>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Property("rootCanvas", &Canvas::rootCanvas)
        .Static("FindWithTag", [](const std::string& tag) { return Canvas::FindWithTag(tag); });
    lua.Class<CanvasGroup, Component>("CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void RegisterGraphics(lua::State& lua) {
    lua.Class<Graphic, Component>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    lua.Class<Image, Graphic>("Image")
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Property("material", &Image::material, &Image::SetMaterial)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property(
            "type", [](Image& i) { return static_cast<int>(i.type); },
            [](Image& i, int v) {
                i.type = v >= 0 && v <= 3 ? static_cast<Image::Type>(v) : Image::Type::Simple;
            })
        .Field("preserveAspect", &Image::preserveAspect)
        .Method("SetNativeSize", &Image::SetNativeSize);
    lua.Class<Text, Graphic>("Text").Field("text", &Text::text).Field("fontSize", &Text::fontSize);
}

void RegisterElements(lua::State& lua) {
    lua.Class<Selectable, Component>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("Select", &Selectable::Select);
    lua.Class<Button, Selectable>("Button");
    lua.Class<Toggle, Selectable>("Toggle")
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    lua.Class<Slider, Selectable>("Slider")
        .Property("value", &Slider::value, &Slider::SetValue)
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    lua.Class<Scrollbar, Selectable>("Scrollbar")
        .Property("value", &Scrollbar::value, &Scrollbar::SetValue)
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
        .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);
    lua.Class<ScrollRect, Component>("ScrollRect")
        .Property("content", &ScrollRect::content, &ScrollRect::SetContent)
        .Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    lua.Class<Dropdown, Selectable>("Dropdown")
        .Property("value", &Dropdown::value, &Dropdown::SetValue)
        .Property("options",
                  [](Dropdown& d) {
                      std::vector<std::string> texts;
                      for (const auto& option : d.options())
                          texts.push_back(option.text);
                      return texts;
                  })
        .Property("captionText", &Dropdown::captionText, &Dropdown::SetCaptionText)
        .Method("AddOptions", &Dropdown::AddOptions)
        .Method("ClearOptions", &Dropdown::ClearOptions)
        .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
    lua.Class<InputField, Selectable>("InputField")
        .Property("text", &InputField::text, &InputField::SetText)
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Field("readOnly", &InputField::readOnly)
        .Property("isFocused", &InputField::isFocused)
        .Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace

void RegisterEngineUiLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterEngineUiLua");
    RegisterLayout(lua);
    RegisterGraphics(lua);
    RegisterElements(lua);
}

}  // namespace hall
