/*
 * Turns the commands of a GUI pass into draw items and answers whether a point hits one of them.
 * Append adds to the end of the list it is given, so the GUI lands over whatever is there already,
 * and within a command the background goes in before the frame and the text. Covers tests the same
 * rectangles and clips without building any items. Neither keeps state between calls.
 */
#include "engine/display/GuiDrawer.h"

#include <algorithm>

namespace hall::engine {

namespace {

constexpr int kFontSize = 14;

// The overlap of two rectangles. Without one, the size is held at zero instead of going negative:
// spans 0..10 and 20..30 give left 20, right 10 and so width 0.
Rect Intersect(Rect a, Rect b) {
    float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

DrawItem Item(DrawItem::Kind kind, Rect dst, Color color, Rect clip) {
    DrawItem item;
    item.kind = kind;
    item.dst = dst;
    item.color = color;
    // A clip with neither width nor height stands for "not clipped"; Covers reads it the same way.
    item.clipped = clip.width > 0 || clip.height > 0;
    item.clip = clip;
    return item;
}

// Adds one line of unwrapped text, or nothing when the text is empty.
void Label(DrawList& out, Rect rect, const std::string& text, Color color, Rect clip, TextAnchor alignment) {
    if (text.empty()) return;
    DrawItem item = Item(DrawItem::Kind::Text, rect, color, clip);
    item.text = text;
    item.fontSize = kFontSize;
    item.alignment = alignment;
    item.wrap = false;
    out.items.push_back(std::move(item));
}

}  // namespace

void GuiDrawer::Append(DrawList& out, const std::vector<Gui::Command>& commands) {
    using Kind = Gui::Command::Kind;
    for (const Gui::Command& c : commands) {
        Rect clip = c.clip;
        switch (c.kind) {
            case Kind::Window: {
                out.items.push_back(Item(DrawItem::Kind::Rect, c.rect, {0.1f, 0.1f, 0.12f, 0.85f}, clip));
                Rect title{c.rect.x, c.rect.y, c.rect.width, Gui::kTitleHeight};
                out.items.push_back(Item(DrawItem::Kind::Rect, title, {0.2f, 0.2f, 0.25f, 0.95f}, clip));
                Label(out, title, c.text, {1, 1, 1, 1}, clip, TextAnchor::MiddleCenter);
                break;
            }
            case Kind::Button:
                out.items.push_back(Item(DrawItem::Kind::Rect, c.rect, {0.3f, 0.3f, 0.35f, 0.95f}, clip));
                out.items.push_back(Item(DrawItem::Kind::Frame, c.rect, {0.6f, 0.6f, 0.65f, 1}, clip));
                Label(out, c.rect, c.text, c.color, clip, TextAnchor::MiddleCenter);
                break;
            case Kind::Toggle: {
                // Centres the box in a line's height, whatever the height of the command's own
                // rectangle.
                float inset = (Gui::kLineHeight - Gui::kToggleBox) / 2;
                Rect box{c.rect.x, c.rect.y + inset, Gui::kToggleBox, Gui::kToggleBox};
                out.items.push_back(Item(DrawItem::Kind::Frame, box, {0.8f, 0.8f, 0.8f, 1}, clip));
                // The mark is the box less 4 pixels on each side, so a box of 16 would hold a mark
                // of 8.
                if (c.value)
                    out.items.push_back(Item(DrawItem::Kind::Rect,
                                             {box.x + 4, box.y + 4, box.width - 8, box.height - 8},
                                             {0.8f, 0.8f, 0.8f, 1}, clip));
                // The text gets what is left to the right of the box; a toggle narrower than that
                // gets width 0, not a negative one.
                Rect text{box.x + Gui::kToggleBox + Gui::kSpacing, c.rect.y,
                          std::max(0.0f, c.rect.width - Gui::kToggleBox - Gui::kSpacing), c.rect.height};
                Label(out, text, c.text, c.color, clip, TextAnchor::MiddleLeft);
                break;
            }
            case Kind::Label:
                Label(out, c.rect, c.text, c.color, clip, TextAnchor::MiddleLeft);
                break;
            case Kind::ScrollView:
                out.items.push_back(Item(DrawItem::Kind::Rect,
                                         Intersect(c.rect, clip.width > 0 ? clip : c.rect), {0, 0, 0, 0.3f},
                                         clip));
                break;
            // A drag strip has no picture, and Covers skips it too, so a strip alone does not
            // claim a press.
            case Kind::DragStrip:
                break;
        }
    }
}

bool GuiDrawer::Covers(const std::vector<Gui::Command>& commands, Vector2 point) {
    for (const Gui::Command& c : commands) {
        if (c.kind == Gui::Command::Kind::DragStrip) continue;
        // The part cut off by the clip does not count, so a button scrolled out of view takes no
        // presses.
        Rect visible = c.clip.width > 0 || c.clip.height > 0 ? Intersect(c.rect, c.clip) : c.rect;
        if (visible.Contains(point)) return true;
    }
    return false;
}

}  // namespace hall::engine
