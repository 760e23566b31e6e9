/*
 * Records each GUI call as a Command and answers it at once from input injected before the frame.
 * BeginFrame takes over the waiting input, the controls then run in drawing order, and EndFrame
 * publishes the commands as the last frame. A stack of areas holds the layout cursor, the origin
 * for absolute rectangles and the clip; windows, rows and scroll views each push one and remove it
 * when they end. Row shapes and content heights are known only after drawing, so they are measured
 * in one frame and used in the next, matched by their order within the frame.
 */
#include "engine/Gui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace hall::engine {

namespace {

// Finite, so that Intersect can add x and width: -1e9 + 2e9 gives 1e9, whereas infinities would
// give NaN.
constexpr float kFar = 1e9f;
const Rect kEverywhere{-kFar, -kFar, 2 * kFar, 2 * kFar};
const Color kWhite{1, 1, 1, 1};

// Rectangles that don't meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30 give
// x = 20 and width = max(0, 10 - 20) = 0.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// Sets up the root area, since the drawing calls read m_areas.back() without checking for an empty
// stack.
Gui::Gui() {
    BeginFrame();
}

// Counts code points, not bytes: "né" is three bytes but two characters, so 16 wide.
float Gui::MeasureText(std::string_view text) {
    size_t characters = 0;
    for (char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // count UTF-8 lead bytes
    return static_cast<float>(characters) * kCharWidth;
}

void Gui::BeginFrame() {
    m_current.clear();
    m_areas.clear();
    // The root keeps width 0, so layout items outside windows take their own width.
    Area root;
    root.clip = kEverywhere;
    m_areas.push_back(root);
    m_windows.clear();
    m_color = kWhite;
    m_rowOrdinal = 0;
    m_scrollOrdinal = 0;
    m_rows.clear();
    m_scrollContent.clear();
    // Input injected from here on collects in the emptied pending lists and waits for the next
    // frame.
    m_clicks = std::exchange(m_pendingClicks, {});
    m_drags = std::exchange(m_pendingDrags, {});
    m_scrolls = std::exchange(m_pendingScrolls, {});
}

// Swapping reuses the buffers of the frame before. It also ends the life of pointers that
// FindInLastFrame returned earlier.
void Gui::EndFrame() {
    m_lastFrame.swap(m_current);
    m_current.clear();
    m_lastRows.swap(m_rows);
    m_lastScrollContent.swap(m_scrollContent);
    // Input nobody took is dropped; the layout starts afresh.
    m_clicks.clear();
    m_drags.clear();
    m_scrolls.clear();
    // Drops rows and scroll views left open and keeps the root area.
    m_areas.resize(1);
    m_windows.clear();
}

void Gui::InjectClick(Vector2 screenPoint) {
    m_pendingClicks.push_back(screenPoint);
}

void Gui::InjectDrag(Vector2 from, Vector2 to) {
    m_pendingDrags.push_back({from, to});
}

void Gui::InjectScroll(Vector2 screenPoint, float delta) {
    m_pendingScrolls.push_back({screenPoint, delta});
}

Rect Gui::Absolute(Rect rect) const {
    const Area& a = m_areas.back();
    return {rect.x + a.originX, rect.y + a.originY, rect.width, rect.height};
}

// Expects a screen rectangle. Colour, window id and clip come from the current state, so a
// container has to record itself before it pushes its own area.
void Gui::Record(Command::Kind kind, Rect rect, std::string text, std::string tooltip, bool value) {
    Command c{kind,
              rect,
              std::move(text),
              std::move(tooltip),
              m_color,
              value,
              CurrentWindow(),
              {},
              m_areas.back().clip};
    m_current.push_back(std::move(c));
}

// Uses up at most one click inside the visible part of the rectangle. Since the click is erased, a
// control drawn later at the same place doesn't see it, and one scrolled out of view can't be hit.
bool Gui::TakeClick(Rect rect) {
    const Rect visible = Intersect(rect, m_areas.back().clip);
    for (auto it = m_clicks.begin(); it != m_clicks.end(); ++it) {
        if (visible.Contains(*it)) {
            m_clicks.erase(it);
            return true;
        }
    }
    return false;
}

void Gui::Label(Rect rect, std::string text) {
    Record(Command::Kind::Label, Absolute(rect), std::move(text));
}

bool Gui::Button(Rect rect, const Content& content) {
    const Rect screen = Absolute(rect);
    Record(Command::Kind::Button, screen, content.text, content.tooltip);
    return TakeClick(screen);
}

bool Gui::Toggle(Rect rect, bool value, const Content& content) {
    const Rect screen = Absolute(rect);
    // The click is taken before recording, so the command carries the new value.
    if (TakeClick(screen)) value = !value;
    Record(Command::Kind::Toggle, screen, content.text, content.tooltip, value);
    return value;
}

// Takes a screen rectangle even when called inside another area. A window at (100, 50) and 200
// wide starts its layout at (104, 70) with 192 free, while absolute rectangles inside it count
// from (100, 50). The position isn't kept here: the caller must pass the returned rectangle in the
// next frame for a drag to last.
Rect Gui::Window(int id, Rect rect, const std::function<void(int id)>& body, std::string title) {
    // Pushed before recording, so that the window's command carries its own id.
    m_windows.push_back({id, rect, {}});
    Record(Command::Kind::Window, rect, std::move(title));
    Area area;
    area.x = area.left = rect.x + kPadding;
    area.y = area.top = rect.y + kTitleHeight;
    area.width = std::max(0.0f, rect.width - 2 * kPadding);
    area.originX = rect.x;
    area.originY = rect.y;
    area.clip = rect;
    const size_t depth = m_areas.size();
    m_areas.push_back(area);
    // Unbalanced layout calls inside the body end with the window.
    struct Restore {
        Gui& gui;
        size_t depth;
        ~Restore() { gui.m_areas.resize(depth); }
    } restore{*this, depth};
    if (body) body(id);
    // Read before the pop, as DragWindow stores the movement in this entry.
    const Vector2 delta = m_windows.back().delta;
    m_windows.pop_back();
    return {rect.x + delta.x, rect.y + delta.y, rect.width, rect.height};
}

// Does nothing outside a window. The strip is cut to the window, and a drag counts if it began
// there: from (110, 55) to (130, 60) adds (20, 5). What is drawn in this pass stays put; the
// movement shows in the rectangle that Window returns.
void Gui::DragWindow(Rect strip) {
    if (m_windows.empty()) return;
    WindowState& w = m_windows.back();
    const Rect screen =
        Intersect({w.rect.x + strip.x, w.rect.y + strip.y, strip.width, strip.height}, w.rect);
    Record(Command::Kind::DragStrip, screen, {});
    for (auto it = m_drags.begin(); it != m_drags.end(); ++it) {
        if (screen.Contains(it->from)) {
            w.delta = {w.delta.x + it->to.x - it->from.x, w.delta.y + it->to.y - it->from.y};
            m_drags.erase(it);
            return;
        }
    }
}

// Shares out what the row's fixed items and gaps left over in the last frame. With 300 free, one
// fixed item of 80 and two expanding ones, each gets (300 - 80 - 2 * 4) / 2 = 106. A row with no
// recorded shape offers its full width.
float Gui::ExpandedWidth() const {
    const Area& a = m_areas.back();
    if (!a.horizontal) return a.width;
    if (a.rowKey < 0 || static_cast<size_t>(a.rowKey) >= m_lastRows.size()) return a.width;
    // The row's shape in the last frame tells what the fixed items leave over.
    const RowShape& shape = m_lastRows[static_cast<size_t>(a.rowKey)];
    if (shape.expandCount == 0) return a.width;
    const float gaps = kSpacing * static_cast<float>(std::max(0, shape.itemCount - 1));
    return std::max(0.0f, (a.width - shape.fixedWidth - gaps) / static_cast<float>(shape.expandCount));
}

// Hands out the cursor position and moves the cursor on: right by the width plus a gap in a row,
// otherwise down by the height without a gap. Expanding items are counted but their width isn't
// added to fixedWidth; it is derived from that sum and would distort the next frame's share.
Rect Gui::Place(float width, float height, bool expands) {
    Area& a = Current();
    Rect r{a.x, a.y, width, height};
    if (a.horizontal) {
        a.x += width + kSpacing;
        a.rowHeight = std::max(a.rowHeight, height);
        ++a.itemCount;
        if (expands) {
            ++a.expandCount;
        } else {
            a.fixedWidth += width;
        }
    } else {
        a.y += height;
    }
    return r;
}

void Gui::LayoutLabel(std::string text) {
    const Area& a = m_areas.back();
    // In a column a label fills the free width; in a row it takes just its text's width, to leave
    // room for its neighbours.
    const float width = a.horizontal || a.width <= 0 ? MeasureText(text) : a.width;
    Record(Command::Kind::Label, Place(width, kLineHeight, false), std::move(text));
}

bool Gui::LayoutButton(const Content& content, bool expandWidth) {
    const float own = MeasureText(content.text) + 2 * kPadding;
    // With no known free width there is nothing to share, so the button falls back to its own
    // size: "OK" needs 16 + 8 = 24.
    const bool expands = expandWidth && m_areas.back().width > 0;
    const Rect r = Place(expands ? ExpandedWidth() : own, kLineHeight, expands);
    Record(Command::Kind::Button, r, content.text, content.tooltip);
    return TakeClick(r);
}

bool Gui::LayoutToggle(bool value, const Content& content, bool expandWidth) {
    // Box, gap and text: "Mute" needs 16 + 4 + 32 = 52.
    const float own = kToggleBox + kSpacing + MeasureText(content.text);
    const bool expands = expandWidth && m_areas.back().width > 0;
    const Rect r = Place(expands ? ExpandedWidth() : own, kLineHeight, expands);
    if (TakeClick(r)) value = !value;
    Record(Command::Kind::Toggle, r, content.text, content.tooltip, value);
    return value;
}

void Gui::LayoutSpace(float pixels) {
    Area& a = Current();
    if (a.horizontal) {
        a.x += pixels;
    } else {
        a.y += pixels;
    }
}

void Gui::BeginHorizontal() {
    // A copy, because the push_back below may reallocate the stack.
    const Area parent = m_areas.back();
    Area row;
    row.x = row.left = parent.x;
    row.y = row.top = parent.y;
    // A row inside a row can't know its share of the outer one, so its width is 0 and its items
    // take their own.
    row.width = parent.horizontal ? 0 : parent.width;
    row.originX = parent.originX;
    row.originY = parent.originY;
    row.clip = parent.clip;
    row.horizontal = true;
    row.rowKey = m_rowOrdinal++;
    m_areas.push_back(row);
}

// Stores the row's shape for the next frame and places the whole row as one fixed item in the
// parent, whose cursor hasn't moved since BeginHorizontal. A call that doesn't match the innermost
// area is logged and changes nothing.
void Gui::EndHorizontal() {
    if (m_areas.size() < 2 || !m_areas.back().horizontal) {
        PlatformLog::Error("Gui: EndHorizontal without BeginHorizontal");
        return;
    }
    const Area row = m_areas.back();
    m_areas.pop_back();
    // Inner rows end before the outer row that began first, so a higher key can arrive before a
    // lower one.
    if (m_rows.size() <= static_cast<size_t>(row.rowKey)) m_rows.resize(static_cast<size_t>(row.rowKey) + 1);
    m_rows[static_cast<size_t>(row.rowKey)] = {row.fixedWidth, row.expandCount, row.itemCount};
    // Takes off the gap after the last item: widths 80 and 40 move the cursor by 84 + 44 = 128,
    // and the row uses 124.
    const float used = std::max(0.0f, row.x - row.left - (row.itemCount > 0 ? kSpacing : 0));
    Place(used, row.rowHeight, false);
}

// Applies a wheel turn, clamps the position and opens an area shifted up by it. With content 500
// high in a view of 200 the largest position is 300, so 290 plus a turn of 40 shows 300. The
// caller keeps the returned position and passes it in again.
Vector2 Gui::BeginScrollView(Vector2 position, float height, float contentHeight) {
    const Area parent = m_areas.back();
    const int key = m_scrollOrdinal++;
    height = std::max(0.0f, height);
    const Rect view{parent.x, parent.y, parent.width > 0 ? parent.width : kScrollbarWidth, height};
    const Rect visible = Intersect(view, parent.clip);
    // The turn is used up here, before the content is drawn, so an outer scroll view takes it
    // ahead of one nested inside.
    for (auto it = m_scrolls.begin(); it != m_scrolls.end(); ++it) {
        if (visible.Contains(it->point)) {
            position.y += it->delta;
            m_scrolls.erase(it);
            break;
        }
    }
    if (contentHeight < 0)
        contentHeight = static_cast<size_t>(key) < m_lastScrollContent.size() ? m_lastScrollContent[key] : 0;
    const float bottom = std::max(0.0f, contentHeight - height);
    position.x = 0;
    // A position that isn't finite means the bottom, so passing infinity follows the end of
    // growing content.
    position.y = std::isfinite(position.y) ? std::clamp(position.y, 0.0f, bottom) : bottom;
    Record(Command::Kind::ScrollView, view, {});
    m_current.back().scroll = position;

    Area content;
    content.x = content.left = view.x;
    // A view at y = 100 scrolled by 60 starts its content at 40; the clip keeps clicks off the
    // part above the view.
    content.y = content.top = view.y - position.y;
    content.width = std::max(0.0f, view.width - kScrollbarWidth);
    content.originX = view.x;
    content.originY = content.top;
    content.clip = visible;
    content.scrollKey = key;
    content.viewHeight = height;
    m_areas.push_back(content);
    return position;
}

// Measures the content by how far the cursor moved, for the next frame's clamp. The parent
// advances by the height of the view, not of the content.
void Gui::EndScrollView() {
    if (m_areas.size() < 2 || m_areas.back().scrollKey < 0) {
        PlatformLog::Error("Gui: EndScrollView without BeginScrollView");
        return;
    }
    const Area content = m_areas.back();
    m_areas.pop_back();
    const size_t key = static_cast<size_t>(content.scrollKey);
    if (m_scrollContent.size() <= key) m_scrollContent.resize(key + 1);
    m_scrollContent[key] = content.y - content.top;
    const Area& parent = m_areas.back();
    Place(parent.width > 0 ? parent.width : kScrollbarWidth, content.viewHeight, false);
}

bool Gui::LastFrameHasLabel(const std::string& fragment) const {
    for (auto& c : m_lastFrame)
        if (c.kind == Command::Kind::Label && c.text.find(fragment) != std::string::npos) return true;
    return false;
}

// The pointers refer into m_lastFrame and hold until the next EndFrame.
std::vector<const Gui::Command*> Gui::FindInLastFrame(Command::Kind kind, std::string_view text) const {
    std::vector<const Command*> out;
    for (const Command& c : m_lastFrame)
        if (c.kind == kind && (text.empty() || c.text == text)) out.push_back(&c);
    return out;
}

}  // namespace hall::engine
