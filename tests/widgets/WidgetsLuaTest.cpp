// The widgets scripts drive, from Lua chunks run by the Lua manager: found on their objects
// with GameObject:GetComponent, their fields set and their operations called.
#include "core/GameDebug.h"
#include "engine/assets/RectTransform.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine_assets/BundleTestSupport.h"
#include "engine_assets/TestPng.h"
#include "luahost/LuaHostTestSupport.h"
#include "resources/ResourceManager.h"
#include "resources/Resources.h"
#include "ui/Ui.h"
#include "widgets/ButtonAnimation.h"
#include "widgets/Gradient.h"
#include "widgets/ImageGray.h"
#include "widgets/SpriteSwitch.h"
#include "widgets/Widgets.h"

namespace hall::test {
namespace {

// The fixture sets up a button object and an icon object, starts the app and keeps its LuaManager,
// so each chunk can find both objects by name. Globals that one chunk sets, such as `anim` or
// `gray`, stay in the Lua state for the later chunks of the same test; locals end with their
// chunk.
class WidgetsLuaTest : public LuaHostTest {
  protected:
    WidgetsLuaTest() {
        // GameDebug is reset here and again in the destructor, so its static state neither reaches
        // this test from an earlier one nor passes on to the next.
        GameDebug::ResetForTests();
        RegisterWidgets();
        RegisterUi();
        RegisterResources();
        // The two pictures differ in size, 8 by 4 and 5 by 5, so the size of the icon's rect tells
        // which sprite set it.
        bundles.Write("atlas/wide.png", testing::MakePng(8, 4, 255, 0, 0));
        bundles.Write("atlas/square.png", testing::MakePng(5, 5, 0, 0, 255));
        bundles.Write("atlas/icons.bundle.json",
                      R"({"assets": [{"source": "wide.png", "name": "atlas/Wide.png", "type": "sprite"}]})");
        bundles.Write(
            "atlas/extra.bundle.json",
            R"({"assets": [{"source": "square.png", "name": "atlas/Square.png", "type": "sprite"}]})");
        bundles.Build();

        button = engine::GameObject::Create("Btn");
        button->AddComponent<engine::Button>();
        button->AddComponent<ButtonAnimation>();
        icon = engine::GameObject::Create("Icon");
        iconRect = icon->AddComponent<engine::RectTransform>();
        // 40 by 20 matches neither sprite, so a later size of 8 by 4 can only come from the sprite
        // that was set.
        iconRect->SetSizeDelta({40, 20});
        iconImage = icon->AddComponent<engine::Image>();
        icon->AddComponent<ImageGray>();
        icon->AddComponent<SpriteSwitch>();
        icon->AddComponent<Gradient>();

        dir.WriteStandardScripts();
        AppFacade::Instance().StartUp();
        manager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
        manager->InitStart();
        rm = AppFacade::Instance().GetManager<ResourceManager>(ManagerKeys::Resource);
        // This has to come before the first Load, so that bundles are fetched from this test's own
        // workspace.
        rm->m_BaseDownloadingURL = bundles.BaseUrl();
    }
    ~WidgetsLuaTest() override { GameDebug::ResetForTests(); }

    // The leading "=" makes Lua use the rest of the chunk name as it stands in error messages.
    void Lua(const std::string& code) { manager->Lua()->DoBuffer(code, "=widgets"); }
    // The expression goes through tostring, so numbers and booleans are compared as text: 1.5
    // arrives as "1.5" and true as "true". It runs as a chunk of its own and therefore sees
    // globals only.
    std::string LuaText(const std::string& expression) {
        return manager->Lua()->DoString("return tostring(" + expression + ")").at(0).AsString();
    }
    float Scale() const { return button->transform()->localScale.x; }
    // Runs the engine until the load callback sets `done`, and fails with the bundle's name if
    // that does not happen within the limit of 300. ASSERT_TRUE leaves only this function, not the
    // test that called it.
    void Load(const std::string& bundle) {
        bool done = false;
        rm->LoadAssetBundle(bundle, [&](const std::vector<engine::Object*>&) { done = true; });
        ASSERT_TRUE(engine.RunUntil([&] { return done; }, 300)) << bundle;
    }

    testing::BundleWorkspace bundles;
    LuaManager* manager = nullptr;
    ResourceManager* rm = nullptr;
    engine::GameObject* button = nullptr;
    engine::GameObject* icon = nullptr;
    engine::RectTransform* iconRect = nullptr;
    engine::Image* iconImage = nullptr;
};

TEST_F(WidgetsLuaTest, AButtonAnimationWithTheScriptsScaleAndTime) {
    Lua("anim = GameObject.Find('Btn'):GetComponent('ButtonAnimation')\n"
        "anim.scale = 1.5\n"
        "anim.time = 0.4\n"
        "anim:OnPointerDown()");
    EXPECT_EQ(LuaText("anim.scale"), "1.5");
    engine.RunForSeconds(0.2);
    EXPECT_GT(Scale(), 1.0f);
    EXPECT_LT(Scale(), 1.5f) << "still growing after 0.2 of 0.4 s";
    // 0.2 + 0.3 s is past the 0.4 s set from Lua, so the growth has ended exactly on the target
    // scale.
    engine.RunForSeconds(0.3);
    EXPECT_FLOAT_EQ(Scale(), 1.5f);
    Lua("anim:OnPointerUp({ position = Vector2.New(1, 2) })");  // the event is not read
    // The scale is back at 1 after 0.2 s, half of the `time` set above, so the way back does not
    // take the full 0.4 s.
    engine.RunForSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    Lua("GameObject.Find('Btn'):GetComponent('Button').interactable = false\nanim:OnPointerDown()");
    // 0.5 s is longer than the whole growth of 0.4 s, so a press that had taken effect would show
    // here.
    engine.RunForSeconds(0.5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "a button that is not interactable does not grow";
}

TEST_F(WidgetsLuaTest, ImageGrayGreysTheImageAndTakesAnotherOne) {
    auto* gray = icon->GetComponent<ImageGray>();
    // rawequal compares without metamethods, so `sameImage` is true only if the field and the
    // component lookup give the very same Lua value.
    Lua("local go = GameObject.Find('Icon')\n"
        "gray = go:GetComponent('ImageGray')\n"
        "sameImage = rawequal(gray.image, go:GetComponent('Image'))\n"
        "gray:SetGray(true)");
    EXPECT_EQ(LuaText("sameImage"), "true");
    EXPECT_EQ(LuaText("gray.isGray"), "true");
    EXPECT_EQ(gray->grayMtl()->color, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(iconImage->material(), gray->grayMtl());

    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* otherImage = other->AddComponent<engine::Image>();
    // The swap alone is not what is checked: the SetGray call after it works on the new image, and
    // turning grey off sets the shared material's colour to white.
    Lua("gray.image = GameObject.Find('Other'):GetComponent('Image')\ngray:SetGray(false)");
    EXPECT_EQ(otherImage->material(), gray->grayMtl()) << "the same material, given to the new image";
    EXPECT_EQ(gray->grayMtl()->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(LuaText("gray.isGray"), "false");
}

TEST_F(WidgetsLuaTest, SpriteSwitchInBothFormsAndWithWhatIsNotLoaded) {
    Load("atlas/icons");
    Load("atlas/extra");
    // With one argument the bundle comes from `assetname`, so that field has to be set first.
    Lua("sprites = GameObject.Find('Icon'):GetComponent('SpriteSwitch')\n"
        "sprites.assetname = 'atlas/icons'\n"
        "sprites:SetSprite('Wide')");
    ASSERT_NE(iconImage->sprite(), nullptr);
    EXPECT_EQ(iconImage->sprite()->GetName(), "wide");
    EXPECT_EQ(iconRect->sizeDelta(), (engine::Vector2{8, 4}));

    // Here the call names the bundle itself, and the false keeps the rect at 8 by 4. Without the
    // third argument, as in the next call, the rect takes the sprite's own 5 by 5.
    Lua("sprites:SetSprite('atlas/extra', 'Square', false)");
    EXPECT_EQ(iconImage->sprite()->GetName(), "square");
    EXPECT_EQ(iconRect->sizeDelta(), (engine::Vector2{8, 4}));
    Lua("sprites:SetSprite('atlas/extra', 'Square')");
    EXPECT_EQ(iconRect->sizeDelta(), (engine::Vector2{5, 5}));

    // The first name is not in a loaded bundle and the second bundle was never loaded. Both calls
    // leave the current sprite in place, and naming a bundle in a call does not change
    // `assetname`.
    Lua("sprites:SetSprite('Nothing')\nsprites:SetSprite('atlas/none', 'Wide', true)");
    EXPECT_EQ(iconImage->sprite()->GetName(), "square");
    EXPECT_EQ(LuaText("sprites.assetname"), "atlas/icons");
}

TEST_F(WidgetsLuaTest, AGradientSetFromLuaRecoloursTheMesh) {
    Lua("local g = GameObject.Find('Icon'):GetComponent('Gradient')\n"
        "g.topColor = Color.New(1, 0, 0, 1)\n"
        "g.bottomColor = Color.New(0, 0, 1, 1)\n"
        "g:ModifyMesh()\n"
        "top = g.topColor.r");
    EXPECT_EQ(LuaText("top"), "1");
    const auto& mesh = iconImage->mesh();
    // Six vertices are the two triangles of one quad. Those above y = 0 must carry the top colour
    // and the others the bottom one.
    ASSERT_EQ(mesh.size(), 6u);
    for (const engine::UIVertex& v : mesh)
        EXPECT_EQ(v.color,
                  v.position.y > 0 ? (engine::Color32{255, 0, 0, 255}) : (engine::Color32{0, 0, 255, 255}))
            << "y " << v.position.y;
}

}  // namespace
}  // namespace hall::test
