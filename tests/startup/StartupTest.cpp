// The start-up on the packaged sample, as the executable wires it, on the virtual clock: the
// loading scene's configuration step, the first-run unpack, Lua, the scripts and the login
// scene; a second run on the current data directory; a damaged package and the retry button;
// the login panel's fade, press animation and console.
#include <algorithm>
#include <fstream>
#include <vector>

#include "StartupFixture.h"
#include "engine/Gui.h"
#include "engine/Settings.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "update/LanguageTerm.h"
#include "widgets/ButtonAnimation.h"

namespace hall::test {
namespace {

TEST_F(StartupTest, FirstRunUnpacksAndSecondRunFindsTheDataCurrent) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return View() != nullptr; })) << "the loading scene with its view";
    LoadScene* view = View();
    ASSERT_TRUE(view->slider.Get() && view->tip.Get() && view->textValue.Get() && view->againBtn.Get());
    EXPECT_FALSE(view->againBtn.Get()->activeSelf());

    // The configuration step: the tip names it, the value text stays empty.
    ASSERT_TRUE(RunUntil([&] { return Tip() == LanguageTerm::GetTerm("LOADING_CONFIG") + "....."; }));
    EXPECT_EQ(view->textValue.Get()->text, "");
    // "ClientState" absent: no version check after the unpack.
    EXPECT_TRUE(Const::isCheck);

    ASSERT_TRUE(RunUntil([&] { return LoginSceneOpen(); })) << "the login scene";
    EXPECT_TRUE(log->Contains("from:"));  // the unpack ran
    EXPECT_TRUE(fs::exists(root / "data/files.txt"));
    EXPECT_TRUE(log->Contains("sample: Main started"));
    EXPECT_TRUE(log->Contains("sample: Init"));
    EXPECT_FALSE(log->Contains("URL-->"));
    EXPECT_EQ(engine->CallbackErrorCount(), 0);
    Stop();

    Start();
    ASSERT_TRUE(RunUntil([&] { return LoginSceneOpen(); })) << "the login scene, second run";
    EXPECT_FALSE(log->Contains("from:"));  // no unpack
    EXPECT_TRUE(log->Contains("sample: Init"));
    EXPECT_EQ(engine->CallbackErrorCount(), 0);
}

// Development mode: the scripts come from the engine's data folder (the source tree, as
// hallpack scramble writes it); no unpack, no version check even with "ClientState" true.
TEST_F(StartupTest, DevelopmentModeRunsTheSourceScriptsWithoutUnpackOrCheck) {
    ASSERT_NO_FATAL_FAILURE(Hallpack("scramble " + (sourceDir / "content/sample/lua").string() + " " +
                                     (root / "engine/Vantle/Lua").string()));
    {
        engine::Settings prefs((root / "prefs.sqlite").string());
        prefs.SetString("ClientState", "true");
    }
    Start();
    Const::DebugMode = true;
    engine->application().dataPath = (root / "engine").string();
    Const::WebUrl = "http://127.0.0.1:1/service/sync/resversion?";
    ASSERT_TRUE(RunUntil([&] { return LoginSceneOpen(); })) << "the login scene";
    EXPECT_TRUE(log->Contains("sample: Main started"));
    EXPECT_TRUE(log->Contains("sample: Init"));
    EXPECT_FALSE(log->Contains("from:")) << "no unpack";
    EXPECT_FALSE(fs::exists(root / "data/files.txt"));
    EXPECT_FALSE(log->Contains("URL-->")) << "no version check";
    EXPECT_EQ(engine->CallbackErrorCount(), 0);
}

TEST_F(StartupTest, ADamagedPackageStopsTheUnpackAndTheRetryStartsItAgain) {
    fs::path archive = root / "package/android/lua/UpdateHelp.rs";
    ASSERT_TRUE(fs::exists(archive));
    fs::path good = root / "UpdateHelp.rs.good";
    fs::copy_file(archive, good);
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << "not an archive";

    Start();
    ASSERT_TRUE(RunUntil([&] { return Tip() == LanguageTerm::GetTerm("CHECK_STORAGE"); })) << Tip();
    LoadScene* view = View();
    EXPECT_EQ(view->curStep, 1);
    EXPECT_TRUE(view->againBtn.Get()->activeSelf());
    EXPECT_FLOAT_EQ(view->slider.Get()->value(), 1);
    // Nothing goes on by itself.
    engine->RunUntil([] { return false; }, 60);
    EXPECT_FALSE(log->Contains("sample: Main started"));

    fs::copy_file(good, archive, fs::copy_options::overwrite_existing);
    view->againBtn.Get()->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(RunUntil([&] { return LoginSceneOpen(); })) << "the login scene after the retry";
    EXPECT_TRUE(log->Contains("sample: Init"));
    EXPECT_TRUE(fs::exists(root / "data/files.txt"));
}

TEST_F(StartupTest, WithClientStateTrueTheCheckRunsAfterTheUnpackAndItsRetryAsksAgain) {
    {
        engine::Settings prefs((root / "prefs.sqlite").string());
        prefs.SetString("ClientState", "true");
    }
    Start();
    // Nothing answers on this port: the check fails.
    Const::WebUrl = "http://127.0.0.1:1/service/sync/resversion?";
    ASSERT_TRUE(RunUntil([&] { return Tip() == LanguageTerm::GetTerm("ERROR_NETWORK"); })) << Tip();
    EXPECT_FALSE(Const::isCheck);
    EXPECT_TRUE(log->Contains("sample: Main started"));  // Lua starts before the check
    EXPECT_FALSE(log->Contains("sample: Init"));
    LoadScene* view = View();
    EXPECT_EQ(view->curStep, 2);
    ASSERT_TRUE(view->againBtn.Get()->activeSelf());

    auto requests = [&] {
        int n = 0;
        for (const auto& line : log->Lines())
            if (line.text.find("loginflist URL-->") != std::string::npos) ++n;
        return n;
    };
    EXPECT_EQ(requests(), 1);
    view->againBtn.Get()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(requests(), 2);
    ASSERT_TRUE(RunUntil([&] { return view->againBtn.Get()->activeSelf() && view->curStep == 2; }));
    EXPECT_FALSE(log->Contains("sample: Init"));
}

TEST_F(StartupTest, TheLoginPanelFadesInHasAPressAnimationOnTheGuestButtonAndOpensTheConsole) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return LoginSceneOpen(); }));
    // The hooks for the sample's own scripts, recorded here.
    DoLua(R"(
        Sample = Sample or {}
        hooks = {}
        function Sample.OnLoginPanelShown(panel) hooks[#hooks + 1] = "shown " .. panel.gameObject.name end
        function Sample.OnGuestLogin() hooks[#hooks + 1] = "guest" end
        LuaHelper.GetPanelManager():CreatePanel('LoginPanel', false, function() opened = true end)
    )");
    ASSERT_TRUE(RunUntil([&] { return LuaText("opened") == "true"; }));
    engine::GameObject* panel = engine::GameObject::Find("Canvas/loginpanel");
    ASSERT_NE(panel, nullptr);
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);

    // The fade: from transparent, through values between, to opaque; the hook when it is done.
    std::vector<float> alphas;
    ASSERT_TRUE(RunUntil([&] {
        alphas.push_back(group->alpha());
        return LuaText("#hooks") == "1";
    }));
    EXPECT_EQ(alphas.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_TRUE(std::any_of(alphas.begin(), alphas.end(), [](float a) { return a > 0 && a < 1; }));
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(LuaText("hooks[1]"), "shown loginpanel");
    EXPECT_EQ(LuaText("LoginPanel.shownCount"), "1");

    // The guest button's press animation comes from the template.
    engine::GameObject* button = engine::GameObject::Find("Canvas/loginpanel/BtnGuest");
    ASSERT_NE(button, nullptr);
    auto* animation = button->GetComponent<ButtonAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->scale, 1.15f);
    EXPECT_FLOAT_EQ(animation->time, 0.15f);
    engine::Rect rect =
        engine::RectTransformUtility::ScreenRect(*button->GetComponent<engine::RectTransform>());
    const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    engine::EventSystem::Current()->PointerDown(centre);
    engine->RunForSeconds(0.3);
    EXPECT_FLOAT_EQ(button->transform()->localScale.x, 1.15f);
    engine::EventSystem::Current()->PointerUp(centre);
    engine->RunForSeconds(0.3);
    EXPECT_FLOAT_EQ(button->transform()->localScale.x, 1.0f);
    EXPECT_TRUE(log->Contains("sample: guest login from BtnGuest"));
    EXPECT_EQ(LuaText("hooks[2]"), "guest");
    EXPECT_EQ(LuaText("#hooks"), "2");

    // The console draws in the game manager's GUI passes, with the messages and the frame rate.
    EXPECT_EQ(LuaText("LoginPanel.console ~= nil"), "true");
    engine->RunForSeconds(1);
    const engine::Gui& gui = engine->gui();
    EXPECT_EQ(gui.FindInLastFrame(engine::Gui::Command::Kind::Window, "Console").size(), 1u);
    EXPECT_TRUE(gui.LastFrameHasLabel("fps:30"));
    EXPECT_TRUE(gui.LastFrameHasLabel("sample: guest login from BtnGuest"));
    EXPECT_EQ(engine->CallbackErrorCount(), 0);
}

}  // namespace
}  // namespace hall::test
