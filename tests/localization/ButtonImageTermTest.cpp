// Per-language button images and localized images, with sprites of a loaded bundle.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTreeData.h"
#include "engine/assets/Sprite.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/localization/LanguageSource.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedElement.h"
#include "engine/localization/SpriteLookup.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine_assets/BundleTestSupport.h"
#include "engine_assets/TestPng.h"
#include "ui/ButtonImageTerm.h"
#include "ui/Ui.h"

namespace hall {
namespace {

using engine::GameObject;
using engine::Localization;
using engine::Sprite;

// Checks which sprite an image shows for the current language, with sprites from a bundle that the
// constructor builds and loads. The arrays of a ButtonImageTerm belong together by index: the
// position of the current language selects the normal and the pressed sprite. Tests create an
// object, then show it, press it or switch the language, and compare the image with a sprite
// looked up by name. `button` and `image` point at the object under test and must be set before
// Down or Up is called.
class ButtonImageTermTest : public ::testing::Test {
  public:
    ButtonImageTermTest() {
        std::string assets;
        // Each name becomes a picture and an entry in the bundle description: normal_zh is stored
        // as atlas/normal_zh.png, and S later finds it by the short name.
        for (const char* name : {"normal_zh", "normal_tw", "press_zh", "press_tw", "flag"}) {
            ws.Write(std::string("atlas/") + name + ".png", testing::MakePng(2, 2, 1, 2, 3));
            assets += std::string(assets.empty() ? "" : ",") + R"({"source": ")" + name +
                      R"(.png", "name": "atlas/)" + name + R"(.png", "type": "sprite"})";
        }
        ws.Write("atlas/buttons.bundle.json", R"({"assets": [)" + assets + "]}");
        // Build needs the pictures and the description written first, and its output is what the
        // next line reads.
        ws.Build();
        std::string bytes = testing::BundleWorkspace::Read(ws.Output("atlas/buttons"));
        std::string error;
        bundle = engine::AssetBundle::LoadFromMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                                     "atlas/buttons", error);
        EXPECT_TRUE(bundle) << error;

        auto* source = GameObject::Create("Languages")->AddComponent<engine::LanguageSource>();
        source->AddLanguage("Chinese", "zh");
        source->AddLanguage("ChineseTraditional", "zh-TW");
        source->AddLanguage("French", "fr");
        // Translations follow the order of the AddLanguage calls: Chinese names the flag,
        // ChineseTraditional normal_tw, and French a sprite that the bundle does not contain.
        source->AddTerm("FLAG").translations = {"atlas/flag.png", "normal_tw", "atlas/none.png"};
        Localization::SetCurrentLanguage("ChineseTraditional");
    }
    Sprite* S(const char* name) { return engine::FindLoadedSprite(name); }

    // A button with an image and per-language images; `fill` sets the arrays.
    ButtonImageTerm* Button(const std::function<void(ButtonImageTerm&)>& fill) {
        GameObject* go = GameObject::Create("Button");
        go->SetActive(false);  // the arrays are set before it is shown
        // Every call replaces `button` and `image`, so Down and Up act on the newest button.
        button = go->AddComponent<engine::Button>();
        image = go->AddComponent<engine::Image>();
        auto* term = go->AddComponent<ButtonImageTerm>();
        fill(*term);
        go->SetActive(true);
        return term;
    }
    // Index 0 is Chinese and index 1 ChineseTraditional, the language set by the constructor; the
    // other two arrays must keep this order.
    void Fill(ButtonImageTerm& t) {
        t.languages = {"Chinese", "ChineseTraditional"};
        t.normals = {S("normal_zh"), S("normal_tw")};
        t.presses = {S("press_zh"), S("press_tw")};
    }
    void Down() {
        engine::PointerEventData data;
        engine::ExecuteEvents::Execute(button->gameObject(), data,
                                       &engine::IPointerDownHandler::OnPointerDown);
    }
    void Up() {
        engine::PointerEventData data;
        engine::ExecuteEvents::Execute(button->gameObject(), data, &engine::IPointerUpHandler::OnPointerUp);
    }

    testing::BundleWorkspace ws;
    engine::Engine engine;
    engine::AssetBundle* bundle = nullptr;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(ButtonImageTermTest, ShowsTheImagesOfTheCurrentLanguageWhileInteractable) {
    ButtonImageTerm* term = Button([this](ButtonImageTerm& t) { Fill(t); });
    // Checked first, because two null sprites would compare equal and hide a failed lookup.
    ASSERT_TRUE(S("normal_tw"));
    // Fill sets only the arrays, so the component found its button and image on its own object.
    EXPECT_EQ(term->btn.Get(), button);
    EXPECT_EQ(term->image.Get(), image);
    EXPECT_EQ(image->sprite(), S("normal_tw")) << "when shown";
    Down();
    EXPECT_EQ(image->sprite(), S("press_tw"));
    Up();
    EXPECT_EQ(image->sprite(), S("normal_tw"));

    Localization::SetCurrentLanguage("Chinese");
    EXPECT_EQ(image->sprite(), S("normal_tw")) << "a language change alone shows nothing new";
    // Hiding and showing the button again is what makes it pick up the new language.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    EXPECT_EQ(image->sprite(), S("normal_zh"));

    button->interactable = false;
    Down();
    EXPECT_EQ(image->sprite(), S("normal_zh")) << "a button that is not interactable keeps its normal image";
    // The flag makes an unwanted change visible: if the release still set the normal image, it
    // would replace the flag.
    image->SetSprite(S("flag"));
    Up();
    EXPECT_EQ(image->sprite(), S("flag"));
}

TEST_F(ButtonImageTermTest, AnUnlistedLanguageOrShortArraysLeaveTheImageAlone) {
    struct Case {
        const char* name;
        // The fixture is passed in, since the lambdas in the table capture nothing and need it for
        // Fill and S.
        std::function<void(ButtonImageTermTest&, ButtonImageTerm&)> fill;
        const char* afterUp;    // shown when shown and after a release
        const char* afterDown;  // shown after a press
    };
    const Case cases[] = {
        {"language not listed",
         [](ButtonImageTermTest& f, ButtonImageTerm& t) {
             f.Fill(t);
             // The current language, ChineseTraditional, is not in this list, so neither showing
             // nor pressing changes the image.
             t.languages = {"Chinese", "French"};
         },
         "flag", "flag"},
        {"normals shorter",
         [](ButtonImageTermTest& f, ButtonImageTerm& t) {
             f.Fill(t);
             // The language has index 1 but only index 0 is filled: the normal image is left
             // alone, while the press still finds press_tw.
             t.normals = {f.S("normal_zh")};
         },
         "flag", "press_tw"},
        {"presses shorter",
         [](ButtonImageTermTest& f, ButtonImageTerm& t) {
             f.Fill(t);
             // The reverse case: the normal sprite is shown, and a press finds no entry and leaves
             // it there.
             t.presses.clear();
         },
         "normal_tw", "normal_tw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button([&](ButtonImageTerm& t) {
            c.fill(*this, t);
            // The image is assigned by hand because the flag has to be on it before the button is
            // shown, while the object is still inactive.
            t.image = t.GetComponent<engine::Image>();
            t.image->SetSprite(S("flag"));
        });
        EXPECT_EQ(image->sprite(), S(c.afterUp)) << "when shown";
        // The release comes before the press, so it is checked without a pressed sprite on the
        // image.
        Up();
        EXPECT_EQ(image->sprite(), S(c.afterUp));
        Down();
        EXPECT_EQ(image->sprite(), S(c.afterDown));
    }
}

TEST_F(ButtonImageTermTest, LayoutsNameTheSpritesAndDefaultToTheElementsOfTheObject) {
    // The layout names its component types as text, so both registrations have to come before it
    // is built.
    engine::RegisterUiComponentTypes();
    RegisterUi();
    std::string error;
    auto data = engine::ObjectTreeData::Parse(R"({"objects": [
        {"id": 1, "name": "Start", "components": [
          {"type": "Button"}, {"type": "Image"},
          {"type": "ButtonImageTerm", "fields": {"languages": ["Chinese", "ChineseTraditional"],
            "normals": ["normal_zh", "atlas/normal_tw.png"], "presses": ["press_zh", null]}}]}]})",
                                              engine::ObjectTreeData::Shape::Template, error);
    ASSERT_TRUE(data) << error;
    GameObject* go = engine::ObjectBuilder::Build(*data).at(0);
    auto* term = go->GetComponent<ButtonImageTerm>();
    button = go->GetComponent<engine::Button>();
    image = go->GetComponent<engine::Image>();
    EXPECT_EQ(term->btn.Get(), button);
    EXPECT_EQ(term->image.Get(), image);
    EXPECT_EQ(term->normals.at(0).Get(), S("normal_zh"));
    EXPECT_EQ(image->sprite(), S("normal_tw"));
    Down();
    // Unlike an array that is too short, an entry that is present but null does clear the image.
    EXPECT_EQ(image->sprite(), nullptr) << "a null name is an empty image";

    GameObject* copy = engine::Instantiate(*go);
    auto* copied = copy->GetComponent<ButtonImageTerm>();
    EXPECT_EQ(copied->normals.at(1).Get(), S("normal_tw"));
    // The copy's reference leads to its own button, not to that of the original, while the sprites
    // are shared.
    EXPECT_EQ(copied->btn.Get(), copy->GetComponent<engine::Button>());
}

TEST_F(ButtonImageTermTest, ALocalizedImageShowsTheSpriteItsTranslationNames) {
    GameObject* go = GameObject::Create("Flag");
    image = go->AddComponent<engine::Image>();
    auto* element = go->AddComponent<engine::LocalizedElement>();
    element->SetTerm("FLAG");
    EXPECT_EQ(image->sprite(), S("normal_tw"));
    // Here the language change alone updates the image, whereas a ButtonImageTerm has to be shown
    // again.
    Localization::SetCurrentLanguage("Chinese");
    EXPECT_EQ(image->sprite(), S("flag"));
    Localization::SetCurrentLanguage("French");
    // The flag is left over from the Chinese step before.
    EXPECT_EQ(image->sprite(), S("flag")) << "a name no loaded bundle has keeps the image";
}

}  // namespace
}  // namespace hall
