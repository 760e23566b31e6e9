// The start-up on the packaged sample, as the executable wires it, on the virtual clock: the
// loading scene's configuration step, the first-run unpack, Lua, the scripts and the login
// scene; a second run on the current data directory; a damaged package and the retry button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ShellApp.h"
#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/Singletons.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/GameManager.h"
#include "luahost/LuaConst.h"
#include "luahost/LuaHelper.h"
#include "luahost/SceneManager.h"
#include "update/ConfigLoader.h"
#include "update/LanguageTerm.h"
#include "update/LoadScene.h"
#include "update/ResourceUnpacker.h"

namespace hall {
namespace {

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        std::string pattern = (fs::temp_directory_path() / "hall-startup-XXXXXX").string();
        root = mkdtemp(pattern.data());
        std::string command = std::string(HALLPACK_EXE) + " package " +
                              (fs::path(source) / "content/sample").string() + " " +
                              (root / "package").string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        engine::PlatformLog::SetEchoToStderr(false);
    }
    void TearDown() override {
        Stop();
        engine::PlatformLog::SetEchoToStderr(true);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A shell as hallshell starts it: the package content, the data directory, the settings.
    void Start() {
        Const::ResetForTests();
        LuaConst::ResetForTests();
        GameDebug::ResetForTests();
        GameDebug::SetIsDebug(true);
        engine::Engine::Options options;
        options.virtualClock = true;
        options.settingsPath = (root / "prefs.sqlite").string();
        engine = std::make_unique<engine::Engine>(options);
        log = std::make_unique<engine::LogCapture>();
        engine->application().persistentDataPath = (root / "data").string() + "/";
        engine->application().streamingAssetsPath = (root / "package").string();
        fs::create_directories(root / "data");
        app::ShellApp::RegisterManagers();
        app::ShellApp::RegisterFirstScene();
        engine->LoadScene(0);
    }
    void Stop() {
        if (!engine) return;
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine->DestroyAllObjects(true);
        CSFrameMessager::Clear();
        GameManager::initialize = false;
        log.reset();
        engine.reset();
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        return engine->RunUntil(done, frames);
    }
    bool LoginSceneOpen() const {
        SceneManager* scenes = LuaHelper::GetSceneManager();
        return scenes && scenes->CurSceneName() == GameManager::kLoginScene &&
               engine::GameObject::Find("Canvas/Background");
    }
    LoadScene* View() const {
        engine::GameObject* go = engine::GameObject::Find("Canvas/LoadScene");
        return go ? go->GetComponent<LoadScene>() : nullptr;
    }
    std::string Tip() const {
        LoadScene* view = View();
        return view && view->tip.Get() ? view->tip.Get()->text : "<no tip>";
    }

    fs::path root;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::LogCapture> log;
};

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
}  // namespace hall
