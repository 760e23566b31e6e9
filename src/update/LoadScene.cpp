/*
 * Turns the reports of four update stages into one view of a bar, two texts and a retry button.
 * Start subscribes to the stages' singletons and only then starts the configuration step. Each
 * report handler records its stage and sets the widgets before it calls Notify, so the observer
 * reads a view that is already up to date. A failure report shows the button and leaves in curStep
 * what OnClickAgain has to restart. OnDestroy takes the subscriptions back by the ids Start kept.
 */
#include "update/LoadScene.h"

#include <algorithm>

#include "core/Singletons.h"
#include "core/Util.h"
#include "engine/ui/Button.h"
#include "update/ConfigLoader.h"
#include "update/ResourceUnpacker.h"
#include "update/ResourceUpdater.h"
#include "update/UpdateFlow.h"
#include "update/VersionChecker.h"

namespace hall {

using update::UpdateFlow;

namespace {
// One observer for all scenes, created at first use. It outlives each scene, so it needs setting
// only once; an empty function switches it off, as Notify tests it before the call.
LoadScene::Observer& TheObserver() {
    static LoadScene::Observer observer;
    return observer;
}
}  // namespace

void LoadScene::SetObserver(Observer observer) {
    TheObserver() = std::move(observer);
}

bool LoadScene::RetryOffered() const {
    engine::GameObject* button = againBtn.Get();
    return button && button->activeSelf();
}

void LoadScene::Notify() const {
    if (const Observer& observer = TheObserver()) observer(*this);
}

void LoadScene::Start() {
    SetSlider(0);
    SetTextValue("");
    SetTip("");
    // The singletons outlive this scene: their handlers hold a weak reference, and are
    // removed when the scene goes.
    engine::WeakRef<LoadScene> self = this;
    // The id Add returns is the only means Unsubscribe has of removing this handler.
    m_configId = ComponentSingleton<ConfigLoader>::Instance()->loadConfig.Add([self](float value) {
        if (LoadScene* scene = self.Get()) scene->OnLoadConfig(value);
    });
    m_unpackId = ComponentSingleton<ResourceUnpacker>::Instance()->unpackResouce.Add(
        [self](std::string name, int count, int currentIndex) {
            if (LoadScene* scene = self.Get()) scene->OnUnpack(name, count, currentIndex);
        });
    m_checkId = ComponentSingleton<VersionChecker>::Instance()->check.Add(
        [self](std::string str, float value, bool isError) {
            if (LoadScene* scene = self.Get()) scene->OnCheckUpdate(str, value, isError);
        });
    m_updateId = ComponentSingleton<ResourceUpdater>::Instance()->updateResourceDelegate.Add(
        [self](int count, float totalRam, int currentIndex, float ram) {
            if (LoadScene* scene = self.Get()) scene->OnResourceUpdate(count, totalRam, currentIndex, ram);
        });
    // Our scene data carries no event bindings, so the retry button is bound here.
    if (engine::GameObject* button = againBtn.Get()) {
        if (auto* press = button->GetComponent<engine::Button>()) {
            press->onClick.AddListener([self] {
                if (LoadScene* scene = self.Get()) scene->OnClickAgain();
            });
        }
    }
    // Comes after all four Add calls, so that a report made during this call already finds its
    // handler.
    ComponentSingleton<ConfigLoader>::Instance()->StartLoadConfig();
}

void LoadScene::OnDestroy() {
    Unsubscribe();
}

// GetInstance is tested for null, unlike Instance in Start: a singleton that is gone has no
// handler left to remove.
void LoadScene::Unsubscribe() {
    if (auto* config = ComponentSingleton<ConfigLoader>::GetInstance()) config->loadConfig.Remove(m_configId);
    if (auto* unpacker = ComponentSingleton<ResourceUnpacker>::GetInstance())
        unpacker->unpackResouce.Remove(m_unpackId);
    if (auto* checker = ComponentSingleton<VersionChecker>::GetInstance()) checker->check.Remove(m_checkId);
    if (auto* updater = ComponentSingleton<ResourceUpdater>::GetInstance())
        updater->updateResourceDelegate.Remove(m_updateId);
}

void LoadScene::OnLoadConfig(float value) {
    m_stage = Stage::Config;
    std::string text = UpdateFlow::GetTerm("LOADING_CONFIG") + ".....";
    if (value >= 1) {
        // Complete() starts the unpack, whose first report this handler then covers with its
        // own text again; the observer is told of the configuration's end before that report.
        SetSlider(1);
        SetTextValue("");
        SetTip(text);
        Notify();
        if (auto* config = ComponentSingleton<ConfigLoader>::GetInstance()) config->Complete();
        // m_stage is not set back here: the unpack's first report may have changed it to Unpack
        // during Complete, although the configuration text is shown again.
        SetSlider(1);
        SetTextValue("");
        SetTip(text);
        return;
    }
    SetSlider(value);
    SetTextValue("");
    SetTip(text);
    Notify();
}

void LoadScene::OnUnpack(const std::string& name, int count, int currentIndex) {
    m_stage = Stage::Unpack;
    // ResourceUnpacker::Fail sends -1 as the index. The bar is then full and the percentage keeps
    // its last text.
    if (currentIndex == -1) {
        ShowAgain(true);
        curStep = 1;
        SetSlider(1);
    } else {
        ShowAgain(false);
        // Index 3 of 8 sets the bar to 0.375 and the text to "37%", as the integer division drops
        // the rest. A count of 0 shows 0 instead of dividing by it.
        SetSlider(count == 0 ? 0 : static_cast<float>(currentIndex) / static_cast<float>(count));
        int percent = count == 0 ? 0 : currentIndex * 100 / count;
        SetTextValue(std::to_string(percent) + "%");
    }
    SetTip(name);
    Notify();
}

void LoadScene::OnCheckUpdate(const std::string& str, float value, bool isError) {
    m_stage = Stage::Check;
    if (isError) {
        ShowAgain(true);
        curStep = 2;
    } else {
        ShowAgain(false);
    }
    // Only the upper end is limited: 1.5 fills the bar like 1.
    SetSlider(std::min(value, 1.0f));
    SetTextValue("");
    SetTip(str);
    Notify();
}

void LoadScene::OnResourceUpdate(int count, float totalRam, int currentIndex, float ram) {
    m_stage = Stage::Download;
    if (currentIndex == -1) {
        SetTip(UpdateFlow::GetTerm("ERROR_CHECK_STORAGE"));
        ShowAgain(true);
        curStep = 3;
        SetSlider(0);
        SetTextValue("");
        Notify();
        return;
    }
    ShowAgain(false);
    // An index past the count marks the end of the download, such as 6 of 5. The bar fills and
    // both texts stay as the last report left them.
    if (currentIndex > count) {
        SetSlider(1);
        Notify();
        return;
    }
    SetTip(UpdateFlow::GetTerm("UPDATEING_FILES") + "..." + Util::ByteConvert(ram) + "/" +
           Util::ByteConvert(totalRam));
    // The bar follows the amount of data and the text the number of files: 30 of 120 gives 0.25
    // while the text may say "2/5". A total of 0 gives an empty bar instead of 0/0.
    SetSlider(totalRam == 0 ? 0 : ram / totalRam);
    SetTextValue(std::to_string(currentIndex) + "/" + std::to_string(count));
    Notify();
}

// A failed download also restarts at the version check, not at the updater. curStep is not cleared
// after a restart; the next report without an error hides the button instead.
void LoadScene::OnClickAgain() {
    if (curStep == 1)
        ComponentSingleton<ResourceUnpacker>::Instance()->CheckExtractResource();
    else if (curStep == 2 || curStep == 3)
        ComponentSingleton<VersionChecker>::Instance()->Check();
}

// This and the setters below skip a widget that is not set or is gone, so the flow runs on without
// it.
void LoadScene::SetSlider(float value) {
    if (engine::Slider* bar = slider.Get()) bar->SetValue(value);
}

void LoadScene::SetTextValue(const std::string& text) {
    if (engine::Text* label = textValue.Get()) label->text = text;
}

void LoadScene::SetTip(const std::string& text) {
    if (engine::Text* label = tip.Get()) label->text = text;
}

void LoadScene::ShowAgain(bool show) {
    if (engine::GameObject* button = againBtn.Get()) button->SetActive(show);
}

}  // namespace hall
