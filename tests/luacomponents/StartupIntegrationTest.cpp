// The development start-up on the sample content and the virtual clock, from the first scene
// to a click on the login panel's button.
#include "audio/SFXPlayer.h"
#include "audio/SFXPlayerList.h"
#include "audio/SoundManager.h"
#include "engine/assets/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "luacomponents/ComponentsFixture.h"
#include "ui/EventUtil.h"

namespace hall {
namespace {

using testing::ComponentsFixture;

class StartupIntegrationTest : public ComponentsFixture {};

TEST_F(StartupIntegrationTest, FromTheFirstSceneToAClickOnTheLoginPanel) {
    // The first scene's Main starts the managers; the game manager opens the loading scene
    // from its bundle.
    StartShell();
    EXPECT_EQ(Scenes()->CurSceneName(), "login/scene/load");
    EXPECT_TRUE(engine::GameObject::FindWithTag("GlobalCanvas"));
    EXPECT_FALSE(log->Contains("sample: Main started"));

    // The loading scene's configuration step would call this.
    Game()->CheckResources();
    EXPECT_TRUE(log->Contains("sample: Main started"));
    EXPECT_TRUE(log->Contains("sample: InitEnv " + std::string(GameManager::kEngineVersion)));
    EXPECT_EQ(LuaText("init.started"), "true");
    ASSERT_TRUE(RunUntil([&] { return SceneIsOpen("login"); }));
    EXPECT_EQ(Scenes()->CurSceneName(), "login/scene/login");

    DoLua(
        "LuaHelper.GetPanelManager():CreatePanel('LoginPanel', false, function(panel, view) shown = view "
        "end)");
    ASSERT_TRUE(RunUntil([&] { return LuaText("shown ~= nil") == "true"; }));
    engine->RunFrame();
    EXPECT_EQ(LuaText("table.concat(LoginPanel.calls, ',')"), "New,Awake,OnEnable,Start");
    EXPECT_EQ(LuaText("shown.gameObject.name"), "loginpanel");

    engine::GameObject* button = engine::GameObject::Find("Canvas/loginpanel/BtnGuest");
    ASSERT_NE(button, nullptr);
    engine::Rect rect =
        engine::RectTransformUtility::ScreenRect(*button->GetComponent<engine::RectTransform>());
    engine::EventSystem::Current()->Click({rect.x + rect.width / 2, rect.y + rect.height / 2});
    engine->RunFrame();
    EXPECT_EQ(LuaText("LoginPanel.clicks"), "1");
    EXPECT_TRUE(log->Contains("sample: guest login from BtnGuest"));

    // The click sound: its bundle loads, then its player plays.
    auto* sound = AppFacade::Instance().GetManager<SoundManager>(ManagerKeys::Sound);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(RunUntil([&] { return sound->SFXPlayList().count(EventUtil::kButtonSound) == 1; }));
    auto& players = *sound->SFXPlayList().at(EventUtil::kButtonSound);
    ASSERT_NE(players.First(), nullptr);
    EXPECT_TRUE(players.First()->IsPlaying());
    EXPECT_EQ(engine->CallbackErrorCount(), 0);
}

}  // namespace
}  // namespace hall
