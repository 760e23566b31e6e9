#include "update/Update.h"

#include "engine/assets/ComponentFactory.h"
#include "lua/Registry.h"
#include "ui/LoadingTexts.h"
#include "ui/LocalizationManager.h"
#include "update/ConfigLoader.h"
#include "update/LanguageTerm.h"
#include "update/LoadScene.h"
#include "update/ThreadManager.h"

namespace hall {

namespace {

class LanguageTermTexts : public ILoadingTexts {
  public:
    void Init() override { LanguageTerm::Init(); }
};

}  // namespace

void RegisterUpdate() {
    static LanguageTermTexts loadingTexts;
    lua::Registry::Add("update", &RegisterUpdateLua);
    // Nothing registers a thread manager at start-up; a scene or template that needs one
    // carries it.
    engine::ComponentFactory::Instance().Register<ThreadManager>("ThreadManager");
    // The loading scene's bundle carries the LoadScene with its four widgets.
    engine::ComponentFactory::Instance()
        .Register<LoadScene>("LoadScene")
        .Field("textValue", &LoadScene::textValue)
        .Field("tip", &LoadScene::tip)
        .Field("slider", &LoadScene::slider)
        .Field("againBtn", &LoadScene::againBtn)
        .Field("curStep", &LoadScene::curStep);
    engine::ComponentFactory::Instance().Register<ConfigLoader>("ConfigLoader");
    LocalizationManager::SetLoadingTexts(&loadingTexts);
}

}  // namespace hall
