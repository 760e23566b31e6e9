#include "app/StartupProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "luahost/GameManager.h"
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

}  // namespace

StartupProgress::StartupProgress(std::chrono::steady_clock::time_point processStart)
    : m_processStart(processStart), m_terminal(engine::PlatformLog::StderrIsTerminal()) {}

StartupProgress::~StartupProgress() {
    Detach();
}

void StartupProgress::Attach(engine::Engine& engine) {
    Detach();
    m_engine = &engine;
    m_frameHook = engine.AddFrameHook(engine::Engine::FramePhase::EndOfFrame, [this] { OnFrame(); });
    m_sceneHook = engine.AddSceneLoadedHook([this](engine::Scene& scene) { OnSceneLoaded(scene); });
}

void StartupProgress::Detach() {
    if (m_statusShown) engine::PlatformLog::SetStatusLine("");
    m_statusShown = false;
    if (!m_engine) return;
    m_engine->RemoveFrameHook(m_frameHook);
    m_engine->RemoveSceneLoadedHook(m_sceneHook);
    m_engine = nullptr;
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

void StartupProgress::OnFrame() {
    LoadScene* view = LoadScene::Active();
    if (!view) {
        if (m_statusShown) engine::PlatformLog::SetStatusLine("");
        m_statusShown = false;
        return;
    }
    engine::Slider* slider = view->slider.Get();
    float value = slider ? slider->value() : 0.0f;
    std::string tip = TextOf(view->tip);
    std::string valueText = TextOf(view->textValue);
    engine::GameObject* again = view->againBtn.Get();
    bool failed = again && again->activeSelf();
    if (m_terminal) {
        std::string status = StatusText(value, valueText, tip);
        if (failed) status += "  (retry offered)";
        engine::PlatformLog::SetStatusLine(status);
        m_statusShown = true;
        return;
    }
    if (view->stage() == LoadScene::Stage::None) return;
    std::string stage = std::string(StageName(view->stage())) + (failed ? " failed" : "");
    if (stage == m_lastStage) return;
    m_lastStage = stage;
    char at[32];
    std::snprintf(at, sizeof at, "%.0f ms", SinceStart());
    engine::PlatformLog::PrintLine("hallshell: loading: " + stage + (tip.empty() ? "" : ": " + tip) + " (" +
                                   at + ")");
}

void StartupProgress::OnSceneLoaded(engine::Scene& scene) {
    double ms = SinceStart();
    char at[32];
    std::snprintf(at, sizeof at, "%.0f ms", ms);
    std::string name = scene.name().empty() ? scene.path() : scene.name();
    bool login = scene.path().find(GameManager::kLoginScene) != std::string::npos ||
                 scene.name().find(GameManager::kLoginScene) != std::string::npos;
    if (login && m_loginMs < 0) m_loginMs = ms;
    if (m_statusShown && login) {
        engine::PlatformLog::SetStatusLine("");
        m_statusShown = false;
    }
    engine::PlatformLog::PrintLine(std::string("hallshell: ") + (login ? "login scene" : "scene") + " '" +
                                   name + "' open after " + at);
}

}  // namespace hall::app
