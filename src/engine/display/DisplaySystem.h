#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/display/DisplayBackend.h"
#include "engine/display/DrawList.h"
#include "engine/display/UiDrawer.h"

namespace hall::engine {

// The display of one engine: its back-end (headless unless another is set), the frame's
// draw list and the window's input. Each frame, after LateUpdate, the UI trees are laid into
// the draw list; at the end of the frame the GUI pass's commands go on top, the frame is
// shown, and the window's input since then is handed on: presses on the GUI to the GUI
// recorder, the rest to the event system (pointer, scroll, text); closing the window quits,
// focus changes and minimising reach the scripts as focus and pause. Main thread only.
class DisplaySystem : public DisplayEvents, public std::enable_shared_from_this<DisplaySystem> {
  public:
    DisplaySystem();
    ~DisplaySystem() override;

    // The current engine's display, created on first use; nullptr without an engine.
    static std::shared_ptr<DisplaySystem> Current();

    DisplayBackend& backend() { return *m_backend; }
    // Installs a back-end (nullptr: headless); the engine's screen takes its size.
    void SetBackend(std::unique_ptr<DisplayBackend> backend);

    // Screenshots: frames are kept from now on, the next frame shown after ShootNextFrame is
    // written to `path`; FinishScreenshot writes the last kept frame if none was written yet.
    void KeepFramesFor(std::string path);
    void ShootNextFrame() { m_shootNext = true; }
    bool screenshotWritten() const { return m_shotWritten; }
    bool FinishScreenshot(std::string& error);

    const DrawList& drawList() const { return m_list; }
    uint64_t framesShown() const { return m_framesShown; }

    // After LateUpdate: the UI.
    void OnFrame();

    void OnPointerDown(Vector2 position, int pointerId, PointerButton button) override;
    void OnPointerMove(Vector2 position, int pointerId) override;
    void OnPointerUp(Vector2 position, int pointerId, PointerButton button) override;
    void OnScroll(Vector2 position, Vector2 delta) override;
    void OnText(const std::string& text) override;
    void OnSubmit() override;
    void OnCancel() override;
    void OnMove(MoveDirection direction) override;
    void OnResize(int width, int height) override;
    void OnFocus(bool focused) override;
    void OnMinimised(bool minimised) override;
    void OnCloseRequested() override;

  private:
    // End of frame: the GUI, the frame shown, the input.
    void EndFrame();
    bool WriteShot(std::string& error);
    Vector2 ScreenPoint(Vector2 windowPoint) const;

    std::unique_ptr<DisplayBackend> m_backend;
    bool m_hooked = false;
    DrawList m_list;
    UiDrawer m_drawer;
    bool m_built = false;
    uint64_t m_framesShown = 0;
    std::string m_shotPath;
    bool m_shootNext = false;
    bool m_shotWritten = false;
    bool m_haveFrame = false;
    struct GuiPress {
        Vector2 start, last;
    };
    std::map<int, GuiPress> m_guiPresses;  // pointers pressed on the GUI
};

}  // namespace hall::engine
