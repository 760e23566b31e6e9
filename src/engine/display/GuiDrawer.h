#pragma once

#include <vector>

#include "engine/Gui.h"
#include "engine/display/DrawList.h"

namespace hall::engine {

// Draws the immediate-mode GUI's last pass over the UI: windows as dark panels with a title
// bar, buttons and toggles as boxes, labels as text in their content colour, each clipped to
// the part of the screen where its command can be seen. GUI rectangles are window pixels
// already (origin at the top left).
class GuiDrawer {
  public:
    static void Append(DrawList& out, const std::vector<Gui::Command>& commands);
    // Whether a point (window pixels) lies on something the last pass drew: a press there goes
    // to the GUI, not to the UI below it.
    static bool Covers(const std::vector<Gui::Command>& commands, Vector2 point);
};

}  // namespace hall::engine
