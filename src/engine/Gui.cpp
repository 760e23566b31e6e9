#include "engine/Gui.h"

namespace hall::engine {

void Gui::Label(Rect rect, std::string text) {
    m_current.push_back({Command::Kind::Label, rect, std::move(text)});
}

bool Gui::LastFrameHasLabel(const std::string& fragment) const {
    for (auto& c : m_lastFrame)
        if (c.kind == Command::Kind::Label && c.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace hall::engine
