#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace hall::engine {

// Immediate-mode GUI recorder: components call it during their GUI pass; each frame's
// commands are kept so that tests can read them and a window can draw them.
class Gui {
  public:
    struct Command {
        enum class Kind { Label };
        Kind kind;
        Rect rect;
        std::string text;
    };

    void Label(Rect rect, std::string text);

    const std::vector<Command>& LastFrame() const { return m_lastFrame; }
    bool LastFrameHasLabel(const std::string& fragment) const;

    void BeginFrame() { m_current.clear(); }
    void EndFrame() { m_lastFrame.swap(m_current); }

  private:
    std::vector<Command> m_current;
    std::vector<Command> m_lastFrame;
};

}  // namespace hall::engine
