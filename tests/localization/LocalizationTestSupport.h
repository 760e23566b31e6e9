#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine_assets/BundleTestSupport.h"
#include "resources/ResourceManager.h"
#include "resources/Resources.h"
#include "ui/LoadingTexts.h"
#include "ui/LocalizationManager.h"
#include "ui/Ui.h"

namespace hall::testing {

// A bundle source whose one template carries a language source with the two languages of
// the shell and `terms` (a JSON object: key -> [simplified, traditional]).
inline std::string LocalizationBundle(const std::string& objectName, const std::string& terms) {
    return R"({"assets": [{"name": "lang/)" + objectName + R"(.tpl", "type": "template", "data": {"objects": [
        {"id": 1, "name": ")" +
           objectName +
           R"(", "components": [{"type": "LanguageSource", "fields": {
          "languages": [{"name": "Chinese", "code": "zh"}, {"name": "ChineseTraditional", "code": "zh-TW"}],
          "terms": )" +
           terms + R"(}}]}]}}]})";
}

// An engine on the virtual clock with "Main", the resource manager and the localization
// manager started as the start-up command adds them, and a bundle workspace.
class LocalizationFixture : public ::testing::Test {
  protected:
    LocalizationFixture() {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::ResetForTests();
    }
    ~LocalizationFixture() override {
        AppFacade::Instance().Clear();
        StartUpCommand::UnregisterManager(ManagerKeys::Resource);
        StartUpCommand::UnregisterManager(ManagerKeys::ObjectPool);
        StartUpCommand::UnregisterManager(ManagerKeys::Localization);
        LocalizationManager::SetLoadingTexts(nullptr);
        GameDebug::ResetForTests();
    }

    // Without `initLoadingTexts` the manager's call of it is recorded with the stored language.
    void StartUp(std::function<void()> initLoadingTexts = {}) {
        RegisterResources();
        if (!initLoadingTexts)
            initLoadingTexts = [this] {
                languageWhenTextsInit.push_back(engine.settings().GetInt("Language", -1));
            };
        RegisterUi();
        loadingTexts.init = std::move(initLoadingTexts);
        LocalizationManager::SetLoadingTexts(&loadingTexts);
        main = engine::GameObject::Create("Main");
        AppFacade::Instance().StartUp();
        manager = AppFacade::Instance().GetManager<LocalizationManager>(ManagerKeys::Localization);
        ASSERT_TRUE(manager);
        rm = AppFacade::Instance().GetManager<ResourceManager>(ManagerKeys::Resource);
        ASSERT_TRUE(rm);
    }
    void BuildBundles() {
        ws.Build();
        rm->m_BaseDownloadingURL = ws.BaseUrl();
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 300) {
        return engine.RunUntil(done, frames);
    }
    // Frames enough for any pending load over file:// to finish.
    void Settle() { engine.RunFrames(30); }

    std::vector<std::string> LanguageChildren() const {
        std::vector<std::string> names;
        if (engine::GameObject* languages = manager->languageObj.Get())
            for (int i = 0; i < languages->ChildCount(); ++i)
                names.push_back(languages->ChildObject(i)->GetName());
        return names;
    }

    BundleWorkspace ws;
    engine::Engine engine;
    engine::LogCapture log;
    engine::GameObject* main = nullptr;
    LocalizationManager* manager = nullptr;
    ResourceManager* rm = nullptr;
    std::vector<int> languageWhenTextsInit;

  private:
    struct LoadingTexts : ILoadingTexts {
        std::function<void()> init;
        void Init() override { init(); }
    } loadingTexts;
};

}  // namespace hall::testing
