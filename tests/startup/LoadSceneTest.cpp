// The loading scene's view on its own: the configuration step and what each notification of
// the update flow shows, with the texts of LanguageTerm.
#include <gtest/gtest.h>

#include <string>

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/Singletons.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/StartUpStepsStub.h"
#include "update/ConfigLoader.h"
#include "update/LanguageTerm.h"
#include "update/LoadScene.h"
#include "update/ResourceUnpacker.h"
#include "update/ResourceUpdater.h"
#include "update/UpdateFlow.h"
#include "update/VersionChecker.h"

namespace hall {
namespace {

class LoadSceneTest : public ::testing::Test {
  protected:
    LoadSceneTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        Const::ResetForTests();
        GameDebug::ResetForTests();
        GameDebug::SetIsDebug(true);
        update::UpdateFlow::ResetForTests();
        steps.checkResources = [this] { ++checkResourcesCalls; };
        update::UpdateFlow::SetStartUpSteps(&steps);
        LanguageTerm::terms.clear();
    }
    ~LoadSceneTest() override {
        engine.DestroyAllObjects(true);
        update::UpdateFlow::ResetForTests();
        LanguageTerm::terms.clear();
        Const::ResetForTests();
        GameDebug::ResetForTests();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    // The scene as the sample's bundle lays it out; Start runs in the next frame.
    void MakeScene() {
        LanguageTerm::Init();
        bar = engine::GameObject::Create("LoadingBar")->AddComponent<engine::Slider>();
        tip = engine::GameObject::Create("Tips")->AddComponent<engine::Text>();
        value = engine::GameObject::Create("Value")->AddComponent<engine::Text>();
        button = engine::GameObject::Create("AgainButton");
        button->AddComponent<engine::Button>();
        button->SetActive(false);
        view = engine::GameObject::Create("LoadScene")->AddComponent<LoadScene>();
        view->slider = bar;
        view->tip = tip;
        view->textValue = value;
        view->againBtn = button;
    }

    engine::Engine engine;
    engine::LogCapture log;
    int checkResourcesCalls = 0;
    testing::StartUpStepsStub steps;
    engine::Slider* bar = nullptr;
    engine::Text* tip = nullptr;
    engine::Text* value = nullptr;
    engine::GameObject* button = nullptr;
    LoadScene* view = nullptr;
};

TEST_F(LoadSceneTest, TheConfigurationStepShowsItsTextAndEndsInCheckResourcesOnce) {
    MakeScene();
    engine.RunFrame();
    // "ClientState" absent: the scripts start after the unpack, without a version check.
    EXPECT_TRUE(Const::isCheck);
    ASSERT_TRUE(engine.RunUntil([&] { return !tip->text.empty(); }, 30));
    // "Language" absent, default language "ChineseTraditional": the texts of index 1.
    EXPECT_EQ(tip->text, "正在配置數據.....");
    EXPECT_EQ(value->text, "");
    ASSERT_TRUE(engine.RunUntil([&] { return checkResourcesCalls > 0; }, 60));
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_TRUE(ComponentSingleton<ConfigLoader>::GetInstance()->stop);
    engine.RunUntil([] { return false; }, 30);
    EXPECT_EQ(checkResourcesCalls, 1);
}

TEST_F(LoadSceneTest, ClientStateTrueTurnsTheVersionCheckOnAndVersionIsRead) {
    engine.settings().SetString("ClientState", "true");
    engine.settings().SetString("Version", "1.0.7");
    MakeScene();
    engine.RunFrame();
    EXPECT_FALSE(Const::isCheck);
    EXPECT_EQ(Const::version, "1.0.7");
}

TEST_F(LoadSceneTest, DownloadProgressShowsFilesAndBytesAndAFailureOffersTheRetry) {
    MakeScene();
    engine.RunFrame();
    auto& progress = ComponentSingleton<ResourceUpdater>::Instance()->updateResourceDelegate;
    progress(40, 2048000, 3, 1500);
    EXPECT_EQ(tip->text, LanguageTerm::GetTerm("UPDATEING_FILES") + "...1.46KB/1.95MB");
    EXPECT_EQ(value->text, "3/40");
    EXPECT_FLOAT_EQ(bar->value(), 1500.0f / 2048000.0f);

    progress(40, 2048000, -1, 0);
    EXPECT_EQ(tip->text, "文件更新失敗,請檢查存儲空間與網絡後重新檢測更新");
    EXPECT_EQ(view->curStep, 3);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(value->text, "");

    // Past the last file only the bar moves.
    progress(40, 2048000, 41, 2048000);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_EQ(tip->text, "文件更新失敗,請檢查存儲空間與網絡後重新檢測更新");
    // The failed stage is kept for the retry until the next failure.
    EXPECT_EQ(view->curStep, 3);
}

TEST_F(LoadSceneTest, UnpackAndCheckReportsAndTheRetryAfterADownloadFailureChecksAgain) {
    MakeScene();
    engine.RunFrame();
    auto* checker = ComponentSingleton<VersionChecker>::Instance();
    checker->check("net", 1.7f, true);
    EXPECT_EQ(view->curStep, 2);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_EQ(tip->text, "net");

    ComponentSingleton<ResourceUnpacker>::Instance()->unpackResouce("unpacking", 3, 2);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(value->text, "66%");
    EXPECT_EQ(tip->text, "unpacking");

    ComponentSingleton<ResourceUpdater>::Instance()->updateResourceDelegate(1, 10, -1, 0);
    // Nowhere to ask: the check fails fast, and its request shows that it ran.
    Const::WebUrl = "http://127.0.0.1:1/service/sync/resversion?";
    button->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(log.Contains("loginflist URL-->http://127.0.0.1:1/"));
}

}  // namespace
}  // namespace hall
