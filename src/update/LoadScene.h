#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace hall {

// The loading scene's view of the start-up update flow: starts the configuration step and
// shows the progress of the configuration, the unpack, the version check and the download on
// one bar with two texts; after a failure its retry button restarts the failed stage. It only
// displays: every stage calls its successor itself. Main thread only.
class LoadScene : public engine::Component {
  public:
    const char* TypeName() const override { return "LoadScene"; }

    // Set in the scene.
    engine::WeakRef<engine::Text> textValue;
    engine::WeakRef<engine::Text> tip;
    engine::WeakRef<engine::Slider> slider;
    engine::WeakRef<engine::GameObject> againBtn;
    // What the retry button restarts: 1 unpack, 2 version check, 3 download; 0 nothing.
    int curStep = 0;

    // The stage whose report the view shows last.
    enum class Stage { None, Config, Unpack, Check, Download };
    Stage stage() const { return m_stage; }
    // Told after every change the view shows (a headless front end mirrors it); one at a time.
    using Observer = std::function<void(const LoadScene&)>;
    static void SetObserver(Observer observer);
    // Whether the retry button is offered.
    bool RetryOffered() const;

    void Start() override;
    void OnDestroy() override;

    void OnLoadConfig(float value);
    void OnUnpack(const std::string& name, int count, int currentIndex);
    void OnCheckUpdate(const std::string& str, float value, bool isError);
    void OnResourceUpdate(int count, float totalRam, int currentIndex, float ram);
    void OnClickAgain();

  private:
    void SetSlider(float value);
    void SetTextValue(const std::string& text);
    void SetTip(const std::string& text);
    void ShowAgain(bool show);
    void Unsubscribe();
    void Notify() const;

    Stage m_stage = Stage::None;
    int m_configId = 0;
    int m_unpackId = 0;
    int m_checkId = 0;
    int m_updateId = 0;
};

}  // namespace hall
