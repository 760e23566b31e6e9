#pragma once

#include <chrono>
#include <string>

namespace hall {
class LoadScene;
}

namespace hall::engine {
class Engine;
class Scene;
}  // namespace hall::engine

namespace hall::app {

// Shows the loading scene's progress where a player would see it on a headless run: on a
// terminal as one live line (bar, value text and tip) under the log, otherwise one line per
// stage change. Reports every scene that opens, with the time since the process started.
class StartupProgress {
  public:
    explicit StartupProgress(std::chrono::steady_clock::time_point processStart);
    ~StartupProgress();
    StartupProgress(const StartupProgress&) = delete;
    StartupProgress& operator=(const StartupProgress&) = delete;

    void Attach(engine::Engine& engine);
    void Detach();

    // Milliseconds from the process start to the login scene; < 0 while it has not opened.
    double LoginSceneMs() const { return m_loginMs; }
    bool LoginSceneOpen() const { return m_loginMs >= 0; }

    // The live line for a bar value in 0..1, the value text and the tip.
    static std::string StatusText(float value, const std::string& valueText, const std::string& tip);

  private:
    void OnView(const LoadScene& view);
    void OnSceneLoaded(engine::Scene& scene);
    void ClearStatus();
    double SinceStart() const;

    std::chrono::steady_clock::time_point m_processStart;
    engine::Engine* m_engine = nullptr;
    int m_sceneHook = 0;
    bool m_terminal = false;
    bool m_statusShown = false;
    std::string m_printedStage;  // without a terminal: the stage (and failure) last printed
    double m_loginMs = -1;
};

}  // namespace hall::app
