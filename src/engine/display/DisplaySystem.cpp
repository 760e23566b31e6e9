/*
 * Carries an engine's frames to the display and the window's input back to the engine. OnFrame
 * builds the draw list; EndFrame, hooked in by SetBackend, appends the GUI, presents the list and
 * then pumps the window's events, which return through the DisplayEvents methods. A press on the
 * GUI stays with the GUI until its release, and other presses go to the event system. While a
 * screenshot is pending, the frames shown are also captured.
 */
#include "engine/display/DisplaySystem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/display/GuiDrawer.h"
#include "engine/display/HeadlessDisplay.h"
#include "engine/display/PngWriter.h"
#include "engine/input/EventSystem.h"
#include "engine/services/EngineLocal.h"

namespace hall::engine {

namespace {
EngineLocal<DisplaySystem>& Systems() {
    static auto* systems =
        new EngineLocal<DisplaySystem>(Engine::FramePhase::AfterLateUpdate);  // process lifetime
    return *systems;
}
// A press that moves less than this is a click on the GUI; more is a drag.
constexpr float kClickSlop = 4;
// GUI scroll views move this many pixels per wheel notch.
constexpr float kWheelPixels = 3 * Gui::kLineHeight;
}  // namespace

DisplaySystem::DisplaySystem() : m_backend(std::make_unique<HeadlessDisplay>()) {}
DisplaySystem::~DisplaySystem() = default;

std::shared_ptr<DisplaySystem> DisplaySystem::Current() {
    return Systems().Get();
}

void DisplaySystem::SetBackend(std::unique_ptr<DisplayBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<HeadlessDisplay>();
    // What belonged to the old back-end is dropped: the built list, the captured frame and the
    // presses whose release it can no longer report.
    m_list.Clear();
    m_built = false;
    m_haveFrame = false;
    m_guiPresses.clear();
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (m_backend->width() > 0 && m_backend->height() > 0) {
        engine->screen().width = m_backend->width();
        engine->screen().height = m_backend->height();
    }
    // The hook is added once, by the first call that finds an engine; a second hook would run
    // EndFrame twice a frame.
    if (!m_hooked) {
        // Owned by the engine's hook list like the instance itself; a dead display is skipped.
        std::weak_ptr<DisplaySystem> self = weak_from_this();
        engine->AddFrameHook(Engine::FramePhase::EndOfFrame, [self] {
            if (auto display = self.lock()) display->EndFrame();
        });
        m_hooked = true;
    }
}

void DisplaySystem::OnFrame() {
    m_list.Clear();
    // Stays false when nothing is visible or no engine is current, which makes EndFrame skip the
    // drawing.
    m_built = false;
    if (!m_backend->Visible()) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    m_drawer.Build(m_list, static_cast<float>(engine->screen().height));
    m_built = true;
}

void DisplaySystem::EndFrame() {
    Engine* engine = Engine::TryCurrent();
    if (m_built && engine && m_backend->Visible()) {
        GuiDrawer::Append(m_list, engine->gui().LastFrame());
        // Every frame shown is captured until the shot is written, because FinishScreenshot can
        // only use a frame that was captured earlier.
        bool keeping = !m_shotPath.empty() && !m_shotWritten;
        if (keeping) m_backend->CaptureNextFrame();
        m_backend->Present(m_list);
        ++m_framesShown;
        if (keeping) {
            m_haveFrame = true;
            if (m_shootNext) {
                std::string error;
                // A failure leaves m_shotWritten false, so the next frame shown tries again.
                if (!WriteShot(error)) PlatformLog::Error("screenshot: " + error);
            }
        }
    }
    // A list is good for one Present: if OnFrame builds no new one, the next EndFrame draws
    // nothing.
    m_built = false;
    // Runs even when nothing was drawn, so a minimised window can still report that it was
    // restored or closed.
    m_backend->PumpEvents(*this);
}

void DisplaySystem::KeepFramesFor(std::string path) {
    m_shotPath = std::move(path);
    m_shotWritten = false;
    m_shootNext = false;
    m_haveFrame = false;
}

bool DisplaySystem::WriteShot(std::string& error) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!m_haveFrame || !m_backend->ReadPixels(rgba, width, height)) {
        error = "no frame was drawn";
        return false;
    }
    if (!PngWriter::Write(m_shotPath, rgba, width, height, error)) return false;
    m_shotWritten = true;
    PlatformLog::Info("screenshot: " + m_shotPath + " (" + std::to_string(width) + "x" +
                      std::to_string(height) + ")");
    return true;
}

bool DisplaySystem::FinishScreenshot(std::string& error) {
    // No request, or one already fulfilled, counts as success, so a repeated call does not write
    // the file again.
    if (m_shotPath.empty() || m_shotWritten) return true;
    return WriteShot(error);
}

// Turns y over: at a screen height of 720, window y 100 becomes 620. Only the event system gets
// such points; the GUI calls take the window position unchanged.
Vector2 DisplaySystem::ScreenPoint(Vector2 windowPoint) const {
    Engine* engine = Engine::TryCurrent();
    float height = engine ? static_cast<float>(engine->screen().height) : 0;
    return {windowPoint.x, height - windowPoint.y};
}

void DisplaySystem::OnPointerDown(Vector2 position, int pointerId, PointerButton button) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (GuiDrawer::Covers(engine->gui().LastFrame(), position)) {
        // The first position stays as the start, to tell a click from a drag on release; the
        // second follows the pointer for the next drag step.
        m_guiPresses[pointerId] = {position, position};
        return;
    }
    if (auto events = EventSystem::Current()) events->PointerDown(ScreenPoint(position), pointerId, button);
}

void DisplaySystem::OnPointerMove(Vector2 position, int pointerId) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    // Decided by where the press began and not by what lies under the pointer now, so a drag that
    // leaves the GUI still belongs to it.
    if (auto it = m_guiPresses.find(pointerId); it != m_guiPresses.end()) {
        engine->gui().InjectDrag(it->second.last, position);
        it->second.last = position;
        return;
    }
    if (auto events = EventSystem::Current()) events->PointerMove(ScreenPoint(position), pointerId);
}

void DisplaySystem::OnPointerUp(Vector2 position, int pointerId, PointerButton button) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (auto it = m_guiPresses.find(pointerId); it != m_guiPresses.end()) {
        Vector2 start = it->second.start;
        m_guiPresses.erase(it);
        // Only the two end points count: an offset of (3, 2) is about 3.6 pixels and clicks, while
        // (3, 3) is about 4.2 and does not.
        if (std::hypot(position.x - start.x, position.y - start.y) < kClickSlop)
            engine->gui().InjectClick(position);
        return;
    }
    if (auto events = EventSystem::Current()) events->PointerUp(ScreenPoint(position), pointerId, button);
}

void DisplaySystem::OnScroll(Vector2 position, Vector2 delta) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (GuiDrawer::Covers(engine->gui().LastFrame(), position)) {
        // The sign is turned: a delta.y of 1 scrolls by minus three line heights.
        engine->gui().InjectScroll(position, -delta.y * kWheelPixels);
        return;
    }
    if (auto events = EventSystem::Current()) events->Scroll(ScreenPoint(position), delta);
}

void DisplaySystem::OnText(const std::string& text) {
    if (auto events = EventSystem::Current()) events->TextInput(text);
}

void DisplaySystem::OnSubmit() {
    if (auto events = EventSystem::Current()) events->Submit();
}

void DisplaySystem::OnCancel() {
    if (auto events = EventSystem::Current()) events->Cancel();
}

void DisplaySystem::OnMove(MoveDirection direction) {
    if (auto events = EventSystem::Current()) events->Move(direction);
}

void DisplaySystem::OnResize(int width, int height) {
    Engine* engine = Engine::TryCurrent();
    // An empty size is ignored, so the engine keeps its last usable screen size.
    if (!engine || width <= 0 || height <= 0) return;
    engine->screen().width = width;
    engine->screen().height = height;
}

void DisplaySystem::OnFocus(bool focused) {
    if (Engine* engine = Engine::TryCurrent()) engine->RaiseApplicationFocus(focused);
}

void DisplaySystem::OnMinimised(bool minimised) {
    if (Engine* engine = Engine::TryCurrent()) engine->RaiseApplicationPause(minimised);
}

void DisplaySystem::OnCloseRequested() {
    if (Engine* engine = Engine::TryCurrent()) engine->Quit();
}

}  // namespace hall::engine
