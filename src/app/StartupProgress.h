#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "update/LoadScene.h"

namespace hall::engine {
class Engine;
class Scene;
}  // namespace hall::engine

namespace hall::app {

// Shows the loading scene's progress where a player would see it on a headless run: on a
// terminal as one live line (bar, value text and tip) under the log, otherwise one line per
// stage, printed when the stage ends, with its final value (a failure at once). A stage that
// ends, whatever its last report said, shows 100 % on the live line too. Reports every scene
// that opens, with the time since the process started.
class StartupProgress {
  public:
    // Where the progress goes: the platform log's status line and plain lines by default.
    struct Output {
        bool terminal = false;
        std::function<void(const std::string&)> status;  // the live line; "" removes it
        std::function<void(const std::string&)> line;    // a line above it
    };

    explicit StartupProgress(std::chrono::steady_clock::time_point processStart);
    StartupProgress(std::chrono::steady_clock::time_point processStart, Output output);
    ~StartupProgress();
    StartupProgress(const StartupProgress&) = delete;
    StartupProgress& operator=(const StartupProgress&) = delete;

    void Attach(engine::Engine& engine);
    void Detach();

    // Milliseconds from the process start to the login scene; < 0 while it has not opened.
    double LoginSceneMs() const { return m_loginMs; }
    bool LoginSceneOpen() const { return m_loginMs >= 0; }

    // The live line for a bar value in 0..1, the value text and the tip. A value text that is
    // a percentage is the line's percentage; any other is shown beside it.
    static std::string StatusText(float value, const std::string& valueText, const std::string& tip);

  private:
    // What the loading scene showed in one report.
    struct Frame {
        LoadScene::Stage stage = LoadScene::Stage::None;
        float value = 0;
        std::string valueText;
        std::string tip;
        bool failed = false;
    };
    void OnView(const LoadScene& view);
    void OnSceneLoaded(engine::Scene& scene);
    // The frames of one stage (or of its failure) are over; `next` shows now, None when the
    // loading scene is gone (`ended`: because the start-up went on past it).
    void EndRun(const Frame* next, bool ended);
    void Show(const Frame& frame);
    void PrintStage(const Frame& frame);
    void ClearStatus();
    double SinceStart() const;

    std::chrono::steady_clock::time_point m_processStart;
    Output m_output;
    engine::Engine* m_engine = nullptr;
    int m_sceneHook = 0;
    bool m_statusShown = false;
    bool m_hasFrame = false;
    Frame m_frame;  // the latest report
    double m_loginMs = -1;
};

}  // namespace hall::app
