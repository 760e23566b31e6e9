/*
 * Makes the UI components known to the component factory under string names, with the fields that
 * templates and scenes can read and write. A plain field is bound by member pointer and assigned
 * directly; one that needs an accessor goes through a PropertyField, a getter and setter pair.
 * Enums travel as ints and are range-checked on the way in, references to other components travel
 * as WeakRef, and a sprite travels as its asset name. These names are the data format, so data
 * written with an old name no longer matches after a rename.
 */
#include "engine/ui/UiComponentTypes.h"

#include "engine/Log.h"
#include "engine/assets/Sprite.h"
#include "engine/localization/SpriteLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PropertyField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hall::engine {

namespace {

// Returns the builder so that the caller can chain the type's own fields after the shared one. T
// must derive from Selectable, since the bound member pointer belongs to that base; CanvasGroup
// binds an interactable of its own instead.
template <class T>
ComponentTypeBuilder<T> RegisterSelectable(const char* name) {
    return ComponentFactory::Instance().Register<T>(name).Field("interactable", &Selectable::interactable);
}

// Copies the text of each option in order, so an index means the same in the result and in the
// dropdown. No options give an empty list.
std::vector<std::string> OptionTexts(const Dropdown& d) {
    std::vector<std::string> out;
    for (const auto& option : d.options())
        out.push_back(option.text);
    return out;
}

// Builds the full list first and hands it over in one call, so the dropdown sees one change rather
// than one per text. Only the text is carried; the other member of an option is value-initialized.
// An empty list is passed on as such.
void SetOptionTexts(Dropdown& d, const std::vector<std::string>& texts) {
    std::vector<Dropdown::OptionData> options;
    for (const auto& text : texts)
        options.push_back({text, {}});
    d.SetOptions(std::move(options));
}

}  // namespace

// The order of the Field and Custom calls is not the order in which values arrive: those come
// sorted by field name, so a setter that depends on another field needs a name that sorts after
// it.
void RegisterUiComponentTypes() {
    auto& factory = ComponentFactory::Instance();
    factory.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution);
    factory.Register<CanvasGroup>("CanvasGroup")
        .Custom(PropertyField<CanvasGroup, float>(
            "alpha", [](const CanvasGroup& g) { return g.alpha(); },
            [](CanvasGroup& g, float v) { g.SetAlpha(v); }))
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // color and raycastTarget live in the base Graphic, so the member pointers name Graphic; Text
    // binds the same two.
    factory.Register<Image>("Image")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("preserveAspect", &Image::preserveAspect)
        // A sprite of a loaded bundle by asset name (the template's bundle or a dependency).
        .Custom(PropertyField<Image, std::string>(
            "sprite", [](const Image& i) { return i.sprite() ? i.sprite()->GetName() : std::string(); },
            [](Image& i, std::string v) {
                // The lookup runs once, when the field is set, so the bundle has to be loaded by
                // then.
                Sprite* sprite = FindLoadedSprite(v);
                // An empty name is the getter's form of "no sprite" and passes without a warning.
                if (!sprite && !v.empty())
                    PlatformLog::Warning("image: no loaded bundle holds the sprite '" + v + "'");
                // Runs after a failed lookup too: null then replaces the earlier sprite, so the
                // image does not keep one that the data no longer names.
                i.SetSprite(sprite);
            }))
        .Custom(PropertyField<Image, float>(
            "fillAmount", [](const Image& i) { return i.fillAmount(); },
            [](Image& i, float v) { i.SetFillAmount(v); }))
        .Custom(PropertyField<Image, int>(
            "type", [](const Image& i) { return static_cast<int>(i.type); },
            [](Image& i, int v) {
                // A cast from an unchecked int could give a value that is no enumerator. So 3 is
                // kept, while 4 and -1 both become Simple; a new enumerator needs the upper bound
                // raised here.
                i.type = v >= 0 && v <= 3 ? static_cast<Image::Type>(v) : Image::Type::Simple;
            }))
        .Custom(PropertyField<Image, int>(
            "fillMethod", [](const Image& i) { return static_cast<int>(i.fillMethod); },
            [](Image& i, int v) {
                // The same guard with a smaller range: 2 is kept, 3 becomes Horizontal.
                i.fillMethod =
                    v >= 0 && v <= 2 ? static_cast<Image::FillMethod>(v) : Image::FillMethod::Horizontal;
            }))
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise);
    factory.Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Custom(PropertyField<Text, int>(
            "alignment", [](const Text& t) { return static_cast<int>(t.alignment); },
            [](Text& t, int v) {
                // Nine anchors, 0 to 8, are accepted; 9 or a negative number becomes UpperLeft.
                t.alignment = v >= 0 && v <= 8 ? static_cast<TextAnchor>(v) : TextAnchor::UpperLeft;
            }))
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);

    RegisterSelectable<Button>("Button");
    // The state is set through the WithoutNotify setter, as are the values of Slider, Scrollbar
    // and Dropdown and the text of InputField, since loading data is not a user's action. The
    // WeakRef is resolved when the field is set, not later.
    RegisterSelectable<Toggle>("Toggle")
        .Custom(PropertyField<Toggle, bool>(
            "isOn", [](const Toggle& t) { return t.isOn(); },
            [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); }))
        .Custom(PropertyField<Toggle, WeakRef<Graphic>>(
            "graphic", [](const Toggle& t) { return WeakRef<Graphic>(t.graphic()); },
            [](Toggle& t, WeakRef<Graphic> v) { t.SetGraphic(v.Get()); }));
    // Fields are set in the order of their names (a JSON object); every setter keeps the value
    // inside the range set so far, so the last one leaves it right.
    RegisterSelectable<Slider>("Slider")
        .Custom(PropertyField<Slider, float>(
            "minValue", [](const Slider& s) { return s.minValue(); },
            [](Slider& s, float v) { s.SetMinValue(v); }))
        .Custom(PropertyField<Slider, float>(
            "maxValue", [](const Slider& s) { return s.maxValue(); },
            [](Slider& s, float v) { s.SetMaxValue(v); }))
        .Custom(PropertyField<Slider, bool>(
            "wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
            [](Slider& s, bool v) { s.SetWholeNumbers(v); }))
        .Custom(PropertyField<Slider, float>(
            "value", [](const Slider& s) { return s.value(); },
            [](Slider& s, float v) { s.SetValueWithoutNotify(v); }))
        .Custom(PropertyField<Slider, int>(
            "direction", [](const Slider& s) { return static_cast<int>(s.direction); },
            [](Slider& s, int v) {
                s.direction =
                    v >= 0 && v <= 3 ? static_cast<Slider::Direction>(v) : Slider::Direction::LeftToRight;
            }))
        .Custom(PropertyField<Slider, WeakRef<RectTransform>>(
            "fillRect", [](const Slider& s) { return WeakRef<RectTransform>(s.fillRect()); },
            [](Slider& s, WeakRef<RectTransform> v) { s.SetFillRect(v.Get()); }));
    // By name, numberOfSteps and size arrive before value, so value is set last, when both are
    // already in place.
    RegisterSelectable<Scrollbar>("Scrollbar")
        .Custom(PropertyField<Scrollbar, float>(
            "value", [](const Scrollbar& s) { return s.value(); },
            [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); }))
        .Custom(PropertyField<Scrollbar, float>(
            "size", [](const Scrollbar& s) { return s.size(); }, [](Scrollbar& s, float v) { s.SetSize(v); }))
        .Custom(PropertyField<Scrollbar, int>(
            "numberOfSteps", [](const Scrollbar& s) { return s.numberOfSteps(); },
            [](Scrollbar& s, int v) { s.SetNumberOfSteps(v); }))
        .Custom(PropertyField<Scrollbar, int>(
            "direction", [](const Scrollbar& s) { return static_cast<int>(s.direction); },
            [](Scrollbar& s, int v) {
                s.direction = v >= 0 && v <= 3 ? static_cast<Scrollbar::Direction>(v)
                                               : Scrollbar::Direction::LeftToRight;
            }))
        .Custom(PropertyField<Scrollbar, WeakRef<RectTransform>>(
            "handleRect", [](const Scrollbar& s) { return WeakRef<RectTransform>(s.handleRect()); },
            [](Scrollbar& s, WeakRef<RectTransform> v) { s.SetHandleRect(v.Get()); }));
    // content sorts before viewport, so SetContent can run while the viewport is still unset.
    factory.Register<ScrollRect>("ScrollRect")
        .Custom(PropertyField<ScrollRect, WeakRef<RectTransform>>(
            "content", [](const ScrollRect& s) { return WeakRef<RectTransform>(s.content()); },
            [](ScrollRect& s, WeakRef<RectTransform> v) { s.SetContent(v.Get()); }))
        .Custom(PropertyField<ScrollRect, WeakRef<RectTransform>>(
            "viewport", [](const ScrollRect& s) { return WeakRef<RectTransform>(s.viewport()); },
            [](ScrollRect& s, WeakRef<RectTransform> v) { s.SetViewport(v.Get()); }))
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    // options sorts before value, so the list is in place when value is set. A rename that
    // reversed this would apply value against the old list.
    RegisterSelectable<Dropdown>("Dropdown")
        .Custom(PropertyField<Dropdown, std::vector<std::string>>("options", OptionTexts, SetOptionTexts))
        .Custom(PropertyField<Dropdown, int>(
            "value", [](const Dropdown& d) { return d.value(); },
            [](Dropdown& d, int v) { d.SetValueWithoutNotify(v); }))
        .Custom(PropertyField<Dropdown, WeakRef<Text>>(
            "captionText", [](const Dropdown& d) { return WeakRef<Text>(d.captionText()); },
            [](Dropdown& d, WeakRef<Text> v) { d.SetCaptionText(v.Get()); }));
    // characterLimit sorts before text, so the limit is known when the text arrives; textComponent
    // comes after both.
    RegisterSelectable<InputField>("InputField")
        .Custom(PropertyField<InputField, int>(
            "characterLimit", [](const InputField& f) { return f.characterLimit(); },
            [](InputField& f, int v) { f.SetCharacterLimit(v); }))
        .Field("readOnly", &InputField::readOnly)
        .Custom(PropertyField<InputField, std::string>(
            "text", [](const InputField& f) { return f.text(); },
            [](InputField& f, std::string v) { f.SetTextWithoutNotify(std::move(v)); }))
        .Custom(PropertyField<InputField, WeakRef<Text>>(
            "textComponent", [](const InputField& f) { return WeakRef<Text>(f.textComponent()); },
            [](InputField& f, WeakRef<Text> v) { f.SetTextComponent(v.Get()); }));
}

}  // namespace hall::engine
