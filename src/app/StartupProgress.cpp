/*
 * Turns the loading scene's reports into progress output and records when the login scene opens.
 * Attach hooks scene loads and the loading scene's observer; OnView keeps the newest frame, and
 * EndRun closes a stage when the next one, a new scene or Detach ends it. A terminal gets one
 * status line redrawn on each report, while other output gets one printed line per finished or
 * failed stage.
 */
#include "app/StartupProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "luacomponents/GameManager.h"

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

// The unpack's value text, "<n>%".
bool IsPercent(const std::string& text) {
    // The first character that is not a digit must be the last one: "42%" passes, "%" and "3/7" do
    // not.
    return text.size() > 1 && text.back() == '%' && text.find_first_not_of("0123456789") == text.size() - 1;
}

float Clamped(float value) {
    // NaN and infinities become 0, since std::clamp would let NaN through to the rounding.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// "<percent>[  <value text>][  <tip>]": the percentage once, the scene's own when it has one.
std::string Details(float value, const std::string& valueText, const std::string& tip) {
    std::string line;
    if (IsPercent(valueText)) {
        // Padded to four characters, so "7%" takes the same width as "100%" and the text after it
        // does not jump.
        line = std::string(valueText.size() < 4 ? 4 - valueText.size() : 0, ' ') + valueText;
    } else {
        char percent[8];
        // Clamped keeps the number within 0 to 100, so four characters and the terminator fit in
        // the buffer. A value of 0.42 with the text "3/7" gives " 42%  3/7".
        std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(std::lround(Clamped(value) * 100)));
        line = percent;
        if (!valueText.empty()) line += "  " + valueText;
    }
    if (!tip.empty()) line += "  " + tip;
    return line;
}

}  // namespace

StartupProgress::StartupProgress(std::chrono::steady_clock::time_point processStart)
    : StartupProgress(processStart,
                      Output{engine::PlatformLog::StderrIsTerminal(),
                             [](const std::string& text) { engine::PlatformLog::SetStatusLine(text); },
                             [](const std::string& text) { engine::PlatformLog::PrintLine(text); }}) {}

StartupProgress::StartupProgress(std::chrono::steady_clock::time_point processStart, Output output)
    : m_processStart(processStart), m_output(std::move(output)) {}

StartupProgress::~StartupProgress() {
    Detach();
}

void StartupProgress::Attach(engine::Engine& engine) {
    // Attaching again first removes the earlier hook and observer, whose id and engine would
    // otherwise be overwritten.
    Detach();
    m_engine = &engine;
    m_sceneHook = engine.AddSceneLoadedHook([this](engine::Scene& scene) { OnSceneLoaded(scene); });
    LoadScene::SetObserver([this](const LoadScene& view) { OnView(view); });
}

void StartupProgress::Detach() {
    // A run that stops inside a stage shows where it stopped.
    EndRun(nullptr, false);
    ClearStatus();
    // Repeated calls are harmless, as the destructor relies on: after the first one there is no
    // frame, status or engine left. The engine is not owned and must still exist at the first
    // call.
    if (!m_engine) return;
    LoadScene::SetObserver(nullptr);
    m_engine->RemoveSceneLoadedHook(m_sceneHook);
    m_engine = nullptr;
}

void StartupProgress::ClearStatus() {
    if (m_statusShown) m_output.status("");
    m_statusShown = false;
}

double StartupProgress::SinceStart() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_processStart)
        .count();
}

std::string StartupProgress::StatusText(float value, const std::string& valueText, const std::string& tip) {
    constexpr int kWidth = 24;
    // Rounded to the nearest cell: 0.5 fills 12 of the 24. The clamp keeps both counts below from
    // going negative.
    int filled = static_cast<int>(std::lround(Clamped(value) * kWidth));
    return "loading [" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(kWidth - filled), '-') + "] " + Details(value, valueText, tip);
}

void StartupProgress::Show(const Frame& frame) {
    std::string status = StatusText(frame.value, frame.valueText, frame.tip);
    if (frame.failed) status += "  (retry offered)";
    m_output.status(status);
    m_statusShown = true;
}

void StartupProgress::PrintStage(const Frame& frame) {
    // A failed stage prints its tip alone, as the percentage it stopped at would say little about
    // the cause.
    std::string text = frame.failed ? frame.tip : Details(frame.value, frame.valueText, frame.tip);
    m_output.line(std::string("hallshell: loading: ") + StageName(frame.stage) +
                  (frame.failed ? " failed" : "") + (text.empty() ? "" : ": " + text) + " (" +
                  Milliseconds(SinceStart()) + ")");
}

void StartupProgress::EndRun(const Frame* next, bool ended) {
    if (!m_hasFrame) return;
    // Cleared before any return, so a stage is closed once; OnView sets it again for the frame
    // that follows.
    m_hasFrame = false;
    Frame last = m_frame;
    // A failure was printed when it showed; the frames before it are not a stage's end.
    if (last.failed || (next && next->stage == last.stage && next->failed)) return;
    // The stages run in their order: a later one (or the scene after the loading scene)
    // means this one is done, though its last report may have come before its last step.
    if (ended || (next && next->stage > last.stage)) {
        // A stage last seen at 0.97 with "97%" is shown as 1 and "100%"; a text that is no
        // percentage, such as "3/7", is left as it was. The comparison above relies on the stage
        // values being declared in running order.
        if (Clamped(last.value) < 1 || (IsPercent(last.valueText) && last.valueText != "100%")) {
            last.value = 1;
            if (IsPercent(last.valueText)) last.valueText = "100%";
            if (m_output.terminal) Show(last);
        }
    }
    if (!m_output.terminal) PrintStage(last);
}

void StartupProgress::OnView(const LoadScene& view) {
    // The slider and texts are weak references and may be gone; they then read as 0 and as empty
    // text.
    engine::Slider* slider = view.slider.Get();
    Frame frame{view.stage(), slider ? slider->value() : 0.0f, TextOf(view.textValue), TextOf(view.tip),
                view.RetryOffered()};
    if (m_hasFrame && (frame.stage != m_frame.stage || frame.failed != m_frame.failed)) EndRun(&frame, false);
    // EndRun has cleared m_hasFrame if the stage or the failed flag changed, so a failure is
    // printed when it appears and not again while it stays on view.
    if (!m_output.terminal && frame.failed && !(m_hasFrame && m_frame.failed)) PrintStage(frame);
    m_frame = frame;
    m_hasFrame = true;
    if (m_output.terminal) Show(frame);
}

void StartupProgress::OnSceneLoaded(engine::Scene& scene) {
    double ms = SinceStart();
    std::string name = scene.name().empty() ? scene.path() : scene.name();
    bool login = scene.path().find(GameManager::kLoginScene) != std::string::npos ||
                 scene.name().find(GameManager::kLoginScene) != std::string::npos;
    // Only the first opening counts; a later return to the login scene keeps the recorded time.
    if (login && m_loginMs < 0) m_loginMs = ms;
    // The loading scene is gone once another scene replaces it: its last stage is over.
    EndRun(nullptr, true);
    // The stage is closed and the status line removed before the scene's own line is printed,
    // which keeps the output in order.
    ClearStatus();
    m_output.line(std::string("hallshell: ") + (login ? "login scene" : "scene") + " '" + name +
                  "' open after " + Milliseconds(ms));
}

}  // namespace hall::app
