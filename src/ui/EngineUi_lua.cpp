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

// Binds the types that place and group elements. Each Doc text belongs to the entry just before
// it, so a new entry goes in together with its text. In RectTransform, sizeDelta and the two
// offsets describe the same size: with a parent 200 wide and anchors at 0.25 and 0.75, the anchors
// lie 100 apart, offsets of -10 and 10 make the width 120, and sizeDelta is 20.
void RegisterLayout(lua::State& lua) {
    lua.Class<RectTransform, Component>("RectTransform")
        .Doc("The rectangle of a UI element relative to its parent's.")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Doc("Lower-left anchor as a fraction of the parent's rectangle.")
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Doc("Upper-right anchor as a fraction of the parent's rectangle.")
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Doc("Position of the pivot relative to the anchors.")
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Doc("Size relative to the distance between the anchors.")
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Doc("The point it is placed and scaled around, as a fraction of its size.")
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Doc("Lower-left corner relative to the lower-left anchor.")
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .Doc("Upper-right corner relative to the upper-right anchor.");
    // The entries bound with Field are written directly, with no setter run. isRootCanvas and
    // rootCanvas have a getter only, as they follow from where the canvas sits in the tree.
    // Scripts must expect nil from FindWithTag.
    lua.Class<Canvas, Component>("Canvas")
        .Doc("The root of a UI tree; draws its elements in order.")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Doc("Drawing order among canvases (higher on top).")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Doc("The size a root canvas is laid out at, scaled to fit the screen (0, 0: the screen in pixels).")
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Doc("Whether no canvas lies above it.")
        .Property("rootCanvas", &Canvas::rootCanvas)
        .Doc("The topmost canvas above it (itself when it is the root).")
        .Static("FindWithTag", [](const std::string& tag) { return Canvas::FindWithTag(tag); })
        .Doc("The canvas on an active object carrying the tag, or nil.");
    // alpha goes through SetAlpha, while the three flags are independent members: a group can
    // refuse input and still be hit by the pointer.
    lua.Class<CanvasGroup, Component>("CanvasGroup")
        .Doc("Fades and locks a UI subtree at once.")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Doc("Opacity applied to the subtree, 0..1.")
        .Field("interactable", &CanvasGroup::interactable)
        .Doc("Whether the subtree's elements take input.")
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Doc("Whether the subtree can be hit by the pointer.")
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Doc("Whether groups above it are ignored.");
}

// Graphic is registered ahead of Image and Text, which name it as their base and leave color and
// raycastTarget to it. Enums cross to Lua as whole numbers, and those numbers follow the values of
// the C++ enumerators, so reordering an enum would change what existing scripts mean by a number.
void RegisterGraphics(lua::State& lua) {
    lua.Class<Graphic, Component>("Graphic")
        .Doc("Base of the drawn UI elements.")
        .Field("color", &Graphic::color)
        .Doc("Tint colour.")
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Doc("Whether it can be hit by the pointer.");
    // fillOrigin is read according to fillMethod: 1 starts at the right for a horizontal fill but
    // at the top for a vertical one. A script that changes fillMethod should therefore set
    // fillOrigin again.
    lua.Class<Image, Graphic>("Image")
        .Doc("Draws a sprite.")
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Doc("The sprite drawn (nil for a plain rectangle).")
        .Property("material", &Image::material, &Image::SetMaterial)
        .Doc("The material drawn with (nil: the default).")
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Doc("Part drawn for filled images, 0..1.")
        .Property(
            "type", [](Image& i) { return static_cast<int>(i.type); },
            [](Image& i, int v) {
                // A number outside 0 to 3 falls back to Simple instead of becoming an enumerator
                // that does not exist: 3 gives the filled type, 4 and -1 give Simple. A further
                // type would need the upper bound raised.
                i.type = v >= 0 && v <= 3 ? static_cast<Image::Type>(v) : Image::Type::Simple;
            })
        .Doc("How the sprite is drawn: 0 simple, 1 sliced, 2 tiled, 3 filled.")
        .Property(
            "fillMethod", [](Image& i) { return static_cast<int>(i.fillMethod); },
            [](Image& i, int v) {
                // The same guard with a smaller range: 2 selects the radial fill, while 3 or -1
                // gives Horizontal.
                i.fillMethod =
                    v >= 0 && v <= 2 ? static_cast<Image::FillMethod>(v) : Image::FillMethod::Horizontal;
            })
        .Doc("How a filled image fills: 0 horizontal, 1 vertical, 2 radial 360.")
        .Field("fillOrigin", &Image::fillOrigin)
        .Doc(
            "Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, "
            "1 right, 2 top, 3 left.")
        .Field("fillClockwise", &Image::fillClockwise)
        .Doc("Whether a radial fill turns clockwise.")
        .Field("preserveAspect", &Image::preserveAspect)
        .Doc("Whether the sprite keeps its aspect ratio.")
        .Method("SetNativeSize", &Image::SetNativeSize)
        .Doc("Sizes the element to the sprite's pixel size.");
    lua.Class<Text, Graphic>("Text")
        .Doc("Draws a text.")
        .Field("text", &Text::text)
        .Doc("The text shown.")
        .Field("fontSize", &Text::fontSize)
        .Doc("Font size in points.")
        .Property(
            "alignment", [](Text& t) { return static_cast<int>(t.alignment); },
            [](Text& t, int v) {
                // Rows of three, counted from the upper left: 7 is 2 * 3 + 1, so the lower row and
                // its centre. Anything outside 0 to 8 becomes UpperLeft.
                t.alignment = v >= 0 && v <= 8 ? static_cast<TextAnchor>(v) : TextAnchor::UpperLeft;
            })
        .Doc("Where the text sits in its rectangle: 0..8 upper, middle, lower rows of left, centre, right.");
}

// Selectable comes first, as the base named by every class below except ScrollRect, which builds
// on Component and so gets no interactable or Select from here. Where a WithoutNotify method
// exists, a script needs it to bring the display in line with a state it already holds; the plain
// property would run the change handlers as if the user had acted.
void RegisterElements(lua::State& lua) {
    // interactable is the element's own flag, IsInteractable the combined answer: with the flag
    // true inside a CanvasGroup that is not interactable, the field still reads true while the
    // method returns false.
    lua.Class<Selectable, Component>("Selectable")
        .Doc("Base of the UI elements that take input.")
        .Field("interactable", &Selectable::interactable)
        .Doc("Whether it takes input.")
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Doc("Whether it takes input, its canvas groups included.")
        .Method("Select", &Selectable::Select)
        .Doc("Makes it the selected element.");
    lua.Class<Button, Selectable>("Button").Doc("A button; EventUtil.AddClick binds its click.");
    lua.Class<Toggle, Selectable>("Toggle")
        .Doc("An on/off switch; EventUtil.AddToggleChanage binds its change.")
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Doc("Whether it is on; setting it notifies the listeners.")
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Doc("Sets isOn without notifying.")
        .Property("graphic", &Toggle::graphic, &Toggle::SetGraphic)
        .Doc("The mark drawn while it is on (nil: none).");
    // Assigning value clamps it to the current range, so the range has to be set first: on a
    // slider still at 0 to 1, a value of 5 ends as 1. normalizedValue is the same value as a
    // fraction: in a range of 10 to 20, 12.5 reads as 0.25.
    lua.Class<Slider, Selectable>("Slider")
        .Doc("A value between a minimum and a maximum; EventUtil.AddSliderChanage binds its change.")
        .Property("value", &Slider::value, &Slider::SetValue)
        .Doc("The value; setting it clamps and notifies.")
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Doc("The lowest value.")
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Doc("The highest value.")
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Doc("Whether the value is rounded to whole numbers.")
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Doc("The value as a fraction of the range, 0..1.")
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Doc("Sets the value without notifying.")
        .Property("fillRect", &Slider::fillRect, &Slider::SetFillRect)
        .Doc("The fill, its anchors kept from the start edge to the value (nil: none).");
    // value says where the handle stands, size how much of the bar it covers; a size of 0.25 is a
    // quarter of the bar at any value.
    lua.Class<Scrollbar, Selectable>("Scrollbar")
        .Doc("A scroll handle; EventUtil.AddScrollbarChange binds its change.")
        .Property("value", &Scrollbar::value, &Scrollbar::SetValue)
        .Doc("The position, 0..1; setting it notifies.")
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Doc("The handle's size as a fraction of the bar, 0..1.")
        .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
        .Doc("Number of distinct positions (0: continuous).")
        .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify)
        .Doc("Sets the position without notifying.")
        .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect)
        .Doc("The handle, its anchors kept at the size and position (nil: none).");
    // normalizedPosition and the two single-axis properties are views of one scroll position:
    // (0.5, 1) is horizontal 0.5 and vertical 1. A single-axis property moves one direction
    // without the script having to read the other.
    lua.Class<ScrollRect, Component>("ScrollRect")
        .Doc("A scrolling view of a content rectangle; EventUtil.AddScrollRectChange binds its move.")
        .Property("content", &ScrollRect::content, &ScrollRect::SetContent)
        .Doc("The scrolled content's rectangle.")
        .Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport)
        .Doc("The visible area's rectangle.")
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Doc("Scroll position as (x, y) fractions, 0..1.")
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Doc("Horizontal scroll position, 0..1.")
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Doc("Vertical scroll position, 0..1.")
        .Field("horizontal", &ScrollRect::horizontal)
        .Doc("Whether it scrolls horizontally.")
        .Field("vertical", &ScrollRect::vertical)
        .Doc("Whether it scrolls vertically.")
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Doc("Distance scrolled per wheel step.");
    // options has no setter; scripts change the list through ClearOptions and AddOptions. value
    // counts from 0 while Lua sequences start at 1, so with the texts A, B, C a value of 2 means
    // C, the third text.
    lua.Class<Dropdown, Selectable>("Dropdown")
        .Doc("A choice among options; EventUtil.AddDropdownChange binds its change.")
        .Property("value", &Dropdown::value, &Dropdown::SetValue)
        .Doc("Index of the chosen option (0-based); setting it notifies.")
        .Property("options",
                  [](Dropdown& d) {
                      // A new vector is filled on each read, in the order of the options and with
                      // their text alone. Editing the result does not change the dropdown, and a
                      // loop should read the property once, since each access copies the list.
                      std::vector<std::string> texts;
                      for (const auto& option : d.options())
                          texts.push_back(option.text);
                      return texts;
                  })
        .Doc("The options' texts.")
        .Property("captionText", &Dropdown::captionText, &Dropdown::SetCaptionText)
        .Doc("The text element showing the choice.")
        .Method("AddOptions", &Dropdown::AddOptions)
        .Doc("Appends options from an array of texts.")
        .Method("ClearOptions", &Dropdown::ClearOptions)
        .Doc("Removes every option.")
        .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
        .Doc("Updates the caption to the chosen option.")
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Doc("Chooses an option without notifying.")
        .Method("Show", &Dropdown::Show)
        .Doc("Opens the option list.")
        .Method("Hide", &Dropdown::Hide)
        .Doc("Closes the option list.");
    // text has no silent counterpart here, so a change handler that assigns it should compare
    // first, or it may set itself off again. isFocused has no setter; scripts move the focus with
    // the two methods at the end.
    lua.Class<InputField, Selectable>("InputField")
        .Doc("An editable text; EventUtil.AddInputFieldChanage and AddInputFieldEndEdit bind its edits.")
        .Property("text", &InputField::text, &InputField::SetText)
        .Doc("The text; setting it notifies.")
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Doc("Most characters accepted (0: no limit).")
        .Field("readOnly", &InputField::readOnly)
        .Doc("Whether editing is refused.")
        .Property("isFocused", &InputField::isFocused)
        .Doc("Whether it has the keyboard focus.")
        .Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent)
        .Doc("The text element showing it.")
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Doc("Gives it the keyboard focus.")
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Doc("Takes the keyboard focus away and ends the edit.");
}

}  // namespace

// The helpers above are local to this file, so their classes reach Lua only through the calls made
// here. A new helper has to be added to them.
void RegisterEngineUiLua(lua::State& lua) {
    // Declared first so that it lives across all three calls and is destroyed after them.
    lua::StackGuard guard(lua.L(), "RegisterEngineUiLua");
    RegisterLayout(lua);
    RegisterGraphics(lua);
    RegisterElements(lua);
}

}  // namespace hall
