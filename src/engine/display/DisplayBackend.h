#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/display/DrawList.h"
#include "engine/input/EventData.h"

namespace hall::engine {

// What a display back-end reports from its window. Positions are window pixels from the top
// left; the receiver turns them into the engine's screen points.
class DisplayEvents {
  public:
    virtual ~DisplayEvents() = default;
    virtual void OnPointerDown(Vector2 position, int pointerId, PointerButton button) = 0;
    virtual void OnPointerMove(Vector2 position, int pointerId) = 0;
    virtual void OnPointerUp(Vector2 position, int pointerId, PointerButton button) = 0;
    virtual void OnScroll(Vector2 position, Vector2 delta) = 0;
    // Typed text (IME results included); "\b" for a backspace.
    virtual void OnText(const std::string& text) = 0;
    // Keys that act on the selection: enter submits, escape cancels, arrows move.
    virtual void OnSubmit() = 0;
    virtual void OnCancel() = 0;
    virtual void OnMove(MoveDirection direction) = 0;
    virtual void OnResize(int width, int height) = 0;
    virtual void OnFocus(bool focused) = 0;
    virtual void OnMinimised(bool minimised) = 0;
    virtual void OnCloseRequested() = 0;
};

// What shows the engine's frames: a window, an off-screen surface, or nothing (headless).
class DisplayBackend {
  public:
    virtual ~DisplayBackend() = default;

    // Whether frames are drawn at all: false headless, and while the window is minimised or
    // has no area, so that no drawing work is done for nobody.
    virtual bool Visible() const = 0;
    // The drawing area in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Hands the window's input since the last call to `events` (start of a frame).
    virtual void PumpEvents(DisplayEvents& events) = 0;
    // Draws the list over a cleared frame and shows it.
    virtual void Present(const DrawList& list) = 0;
    // Keeps a copy of the next presented frame for ReadPixels (a window's frame cannot be read
    // back once it is shown).
    virtual void CaptureNextFrame() {}
    // The captured frame (or an off-screen surface's last one) as RGBA rows from the top;
    // false when there is none.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace hall::engine
