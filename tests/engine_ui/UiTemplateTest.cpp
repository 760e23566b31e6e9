// Object templates carry the UI elements and audio sources with their fields and references,
// and copies of live objects keep them.
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioComponentTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine_ui/UiTestSupport.h"

namespace hall::engine {
namespace {

// Loads a panel of nine objects from JSON into a template, creates it under the canvas and checks
// it, then copies the live panel and runs the same checks on the copy. Objects name their parents
// and the targets of references by id, and a reference may point to an object further down, as the
// input field's does to its text. Several values are out of range or between steps on purpose,
// such as a volume of 3 or five steps with 0.3, so the checks show that loaded fields obey the
// same limits as values set by code.
const char* kPanel = R"({"objects": [
  {"id": 1, "name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": false}},
                  {"type": "AudioSource", "fields": {"loop": true, "volume": 3, "playOnAwake": false}}]},
  {"id": 2, "name": "Ok", "parent": 1, "rect": {"sizeDelta": [200, 80]},
   "components": [{"type": "Image", "fields": {"color": [1, 0, 0], "fillAmount": 0.25}},
                  {"type": "Button", "fields": {"interactable": false}}]},
  {"id": 3, "name": "Sound", "parent": 1,
   "components": [{"type": "Toggle", "fields": {"isOn": false}},
                  {"type": "Slider", "fields": {"minValue": 5, "maxValue": 10, "value": 7.6, "wholeNumbers": true}}]},
  {"id": 4, "name": "Name", "parent": 1,
   "components": [{"type": "InputField", "fields": {"characterLimit": 3, "text": "abcdef",
                                                    "textComponent": {"ref": 5, "component": "Text"}}}]},
  {"id": 5, "name": "NameText", "parent": 4, "components": [{"type": "Text", "fields": {"fontSize": 20}}]},
  {"id": 6, "name": "List", "parent": 1,
   "components": [{"type": "ScrollRect", "fields": {"content": {"ref": 7}, "horizontal": false}},
                  {"type": "Scrollbar", "fields": {"size": 0.5, "numberOfSteps": 5, "value": 0.3}}]},
  {"id": 7, "name": "Content", "parent": 6, "rect": {"sizeDelta": [100, 900]}},
  {"id": 8, "name": "Pick", "parent": 1,
   "components": [{"type": "Dropdown", "fields": {"options": ["a", "b"], "value": 1,
                                                  "captionText": {"ref": 9, "component": "Text"}}}]},
  {"id": 9, "name": "Caption", "parent": 8, "components": [{"type": "Text"}]}
]})";

class UiTemplateTest : public testing::UiFixture {
  protected:
    // The JSON names its components by type, so both sets of types are registered before a test
    // parses anything.
    void SetUp() override {
        RegisterUiComponentTypes();
        RegisterAudioComponentTypes();
    }
    template <class T>
    static T* Get(GameObject* root, const std::string& path) {
        // An empty path means the root itself; otherwise the path leads down by object names, as
        // in "Name/NameText". The result is null when the path finds nothing.
        Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // Run on the template's instance and on the copy. It returns nothing because a failed ASSERT
    // leaves only the function it stands in, which must be void.
    static void ExpectPanel(GameObject* panel) {
        ASSERT_TRUE(panel);
        EXPECT_EQ(Get<CanvasGroup>(panel, "")->alpha(), 0.5f);
        EXPECT_FALSE(Get<CanvasGroup>(panel, "")->blocksRaycasts);
        auto* audio = Get<AudioSource>(panel, "");
        EXPECT_TRUE(audio->loop());
        EXPECT_EQ(audio->volume(), 1) << "clamped as when set by code";
        EXPECT_FALSE(audio->playOnAwake);
        // The JSON gives three numbers for the colour; the fourth, alpha, comes out as 1.
        EXPECT_EQ(Get<Image>(panel, "Ok")->color, (Color{1, 0, 0, 1}));
        EXPECT_EQ(Get<Image>(panel, "Ok")->fillAmount(), 0.25f);
        EXPECT_FALSE(Get<Button>(panel, "Ok")->interactable);
        EXPECT_FALSE(Get<Toggle>(panel, "Sound")->isOn());
        // 7.6 lies within 5..10 and is rounded to 8, although wholeNumbers stands after the value
        // in the JSON.
        EXPECT_EQ(Get<Slider>(panel, "Sound")->value(), 8)
            << "range and rounding apply whatever the field order";
        // The limit of three characters cuts "abcdef" to "abc".
        EXPECT_EQ(Get<InputField>(panel, "Name")->text(), "abc");
        EXPECT_EQ(Get<InputField>(panel, "Name")->textComponent(), Get<Text>(panel, "Name/NameText"));
        // NameText has no text of its own in the JSON, so this shows that the field found it
        // through the reference and wrote its text there.
        EXPECT_EQ(Get<Text>(panel, "Name/NameText")->text, "abc");
        EXPECT_EQ(Get<Text>(panel, "Name/NameText")->fontSize, 20);
        // Both sides are looked up from the same root, so in the copy the content must be the
        // copy's own child.
        EXPECT_EQ(Get<ScrollRect>(panel, "List")->content(), Get<RectTransform>(panel, "List/Content"));
        EXPECT_FALSE(Get<ScrollRect>(panel, "List")->horizontal);
        // Five steps allow 0, 0.25, 0.5, 0.75 and 1, and 0.3 is nearest to 0.25.
        EXPECT_EQ(Get<Scrollbar>(panel, "List")->value(), 0.25f) << "snapped to one of five steps";
        EXPECT_EQ(Get<Dropdown>(panel, "Pick")->value(), 1);
        // Index 1 of "a" and "b"; the caption is filled through its reference as well.
        EXPECT_EQ(Get<Text>(panel, "Pick/Caption")->text, "b");
    }
};

TEST_F(UiTemplateTest, ATemplateCarriesTheElementsAndACopyKeepsThem) {
    std::string error;
    auto data = ObjectTreeData::Parse(kPanel, ObjectTreeData::Shape::Template, error);
    ASSERT_TRUE(data) << error;
    ObjectTemplate tpl(data);
    GameObject* panel = Instantiate(tpl, canvas->transform());
    ExpectPanel(panel);

    // Copies the live object, not the template, so the references have to be carried over from
    // real pointers and no longer from ids.
    GameObject* copy = Instantiate(*panel, canvas->transform());
    ExpectPanel(copy);
    EXPECT_NE(Get<ScrollRect>(copy, "List")->content(), Get<RectTransform>(panel, "List/Content"))
        << "references inside the copy point at the copy";
}

TEST_F(UiTemplateTest, AFieldOfTheWrongKindIsRefused) {
    std::string error;
    // A string stands where a number belongs. The parse itself refuses it, before any object is
    // created.
    EXPECT_FALSE(ObjectTreeData::Parse(
        R"({"objects": [{"id": 1, "components": [{"type": "Slider", "fields": {"value": "high"}}]}]})",
        ObjectTreeData::Shape::Template, error));
    // The message has to name the field, so that the mistake can be found in a large template.
    EXPECT_NE(error.find("value"), std::string::npos) << error;
}

}  // namespace
}  // namespace hall::engine
