#include "app/StartupProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "luacomponents/GameManager.h"
#include "update/LoadScene.h"

namespace hall::app {

namespace {

const char* StageName(LoadScene::Stage stage) {
    switch (stage) {
        case LoadScene::Stage::Config:
            return "configuration";
        case LoadScene::Stage::Unpack:
            return "unpack";
        case LoadScene::Stage::Check:
            return "version check";
        case LoadScene::Stage::Download:
            return "download";
        case LoadScene::Stage::None:
            break;
    }
    return "";
}

std::string TextOf(const engine::WeakRef<engine::Text>& ref) {
    engine::Text* text = ref.Get();
    return text ? text->text : std::string();
}

std::string Milliseconds(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms", ms);
    return text;
}

}  // namespace

StartupProgress::StartupProgress(std::chrono::steady_clock::time_point processStart)
    : m_processStart(processStart), m_terminal(engine::PlatformLog::StderrIsTerminal()) {}

StartupProgress::~StartupProgress() {
    Detach();
}

void StartupProgress::Attach(engine::Engine& engine) {
    Detach();
    m_engine = &engine;
    m_sceneHook = engine.AddSceneLoadedHook([this](engine::Scene& scene) { OnSceneLoaded(scene); });
    LoadScene::SetObserver([this](const LoadScene& view) { OnView(view); });
}

void StartupProgress::Detach() {
    ClearStatus();
    if (!m_engine) return;
    LoadScene::SetObserver(nullptr);
    m_engine->RemoveSceneLoadedHook(m_sceneHook);
    m_engine = nullptr;
}

void StartupProgress::ClearStatus() {
    if (m_statusShown) engine::PlatformLog::SetStatusLine("");
    m_statusShown = false;
}

double StartupProgress::SinceStart() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_processStart)
        .count();
}

std::string StartupProgress::StatusText(float value, const std::string& valueText, const std::string& tip) {
    constexpr int kWidth = 24;
    float clamped = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    int filled = static_cast<int>(std::lround(clamped * kWidth));
    std::string line = "loading [" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kWidth - filled), '-') + "] ";
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(std::lround(clamped * 100)));
    line += percent;
    if (!valueText.empty()) line += "  " + valueText;
    if (!tip.empty()) line += "  " + tip;
    return line;
}

void StartupProgress::OnView(const LoadScene& view) {
    std::string tip = TextOf(view.tip);
    bool failed = view.RetryOffered();
    if (m_terminal) {
        engine::Slider* slider = view.slider.Get();
        std::string status = StatusText(slider ? slider->value() : 0.0f, TextOf(view.textValue), tip);
        if (failed) status += "  (retry offered)";
        engine::PlatformLog::SetStatusLine(status);
        m_statusShown = true;
        return;
    }
    std::string stage = std::string(StageName(view.stage())) + (failed ? " failed" : "");
    if (stage == m_printedStage) return;
    m_printedStage = stage;
    engine::PlatformLog::PrintLine("hallshell: loading: " + stage + (tip.empty() ? "" : ": " + tip) + " (" +
                                   Milliseconds(SinceStart()) + ")");
}

void StartupProgress::OnSceneLoaded(engine::Scene& scene) {
    double ms = SinceStart();
    std::string name = scene.name().empty() ? scene.path() : scene.name();
    bool login = scene.path().find(GameManager::kLoginScene) != std::string::npos ||
                 scene.name().find(GameManager::kLoginScene) != std::string::npos;
    if (login && m_loginMs < 0) m_loginMs = ms;
    // The loading scene is gone once another scene replaces it.
    ClearStatus();
    m_printedStage.clear();
    engine::PlatformLog::PrintLine(std::string("hallshell: ") + (login ? "login scene" : "scene") + " '" +
                                   name + "' open after " + Milliseconds(ms));
}

}  // namespace hall::app
