// The start-up on the packaged sample, as the executable wires it, on the virtual clock: the
// loading scene's configuration step, the first-run unpack, Lua, the scripts and the login
// scene; a second run on the current data directory; a damaged package and the retry button.
#include "StartupFixture.h"

#include <fstream>

#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "update/LanguageTerm.h"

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

}  // namespace
}  // namespace hall::test
