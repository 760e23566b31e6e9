#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace hall::engine {

// Immediate-mode GUI recorder: components call it during their GUI pass; each frame's
// commands are kept so that tests can read them and a window can draw them. Input (clicks,
// drags, scroll-wheel turns) is injected by tests or the desktop window and consumed by the
// next GUI pass: a click goes to the first control drawn under it.
//
// Placement is either absolute (a rectangle, relative to the window being drawn, or to the
// screen outside windows) or automatic ("Layout" calls: items flow top to bottom, or left to
// right between BeginHorizontal and EndHorizontal). Every line is kLineHeight high, so lists
// can tell which rows a scroll view shows. Items that share the free width of a row learn what
// the row's other items take from the row's last frame: a new row settles in its second frame.
class Gui {
  public:
    static constexpr float kLineHeight = 20;
    static constexpr float kCharWidth = 8;
    static constexpr float kPadding = 4;
    static constexpr float kSpacing = 4;
    static constexpr float kTitleHeight = 20;
    static constexpr float kToggleBox = 16;
    static constexpr float kScrollbarWidth = 16;

    Gui();

    // A text with an optional tooltip.
    struct Content {
        Content(const char* text = "") : text(text) {}  // NOLINT: implicit by design
        Content(std::string text, std::string tooltip = {})
            : text(std::move(text)), tooltip(std::move(tooltip)) {}
        std::string text;
        std::string tooltip;
    };

    struct Command {
        enum class Kind { Label, Button, Toggle, Window, ScrollView, DragStrip };
        Kind kind;
        Rect rect;  // on the screen
        std::string text;
        std::string tooltip;
        Color color;         // the content colour it was drawn in
        bool value = false;  // toggles: the value after this pass
        int window = 0;      // the id of the window it belongs to (its own id for windows)
        Vector2 scroll;      // scroll views: the position shown
        Rect clip;           // the part of the screen where it can be seen
    };

    // Absolute placement.
    void Label(Rect rect, std::string text);
    bool Button(Rect rect, const Content& content);
    bool Toggle(Rect rect, bool value, const Content& content);

    // A window: `body` draws its content (window-relative; layout starts below the title).
    // Returns the window's rectangle after this pass, moved when it was dragged.
    Rect Window(int id, Rect rect, const std::function<void(int id)>& body, std::string title);
    // Inside a window body: dragging within `strip` (window-relative) moves the window.
    void DragWindow(Rect strip);

    // Automatic layout. Buttons take the free width by default, toggles and labels in a row
    // their own.
    void LayoutLabel(std::string text);
    bool LayoutButton(const Content& content, bool expandWidth = true);
    bool LayoutToggle(bool value, const Content& content, bool expandWidth = false);
    void LayoutSpace(float pixels);
    void BeginHorizontal();
    void EndHorizontal();
    // A vertical scroll view `height` high across the free width. `contentHeight` < 0: the
    // height its content had in the last frame. Returns the position it shows (clamped).
    Vector2 BeginScrollView(Vector2 position, float height, float contentHeight = -1);
    void EndScrollView();

    // The content colour of what is drawn next; white at the start of each frame.
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    void InjectClick(Vector2 screenPoint);
    void InjectDrag(Vector2 from, Vector2 to);
    void InjectScroll(Vector2 screenPoint, float delta);

    const std::vector<Command>& LastFrame() const { return m_lastFrame; }
    bool LastFrameHasLabel(const std::string& fragment) const;
    // The last frame's commands of one kind, with exactly this text unless it is empty.
    std::vector<const Command*> FindInLastFrame(Command::Kind kind, std::string_view text = {}) const;

    static float MeasureText(std::string_view text);

    void BeginFrame();
    void EndFrame();

  private:
    struct Area {
        float x = 0, y = 0;              // where the next item goes
        float left = 0, top = 0;         // where the area's content starts
        float width = 0;                 // the free width (0: items take their own)
        float originX = 0, originY = 0;  // what absolute rectangles are relative to
        Rect clip;
        bool horizontal = false;
        float rowHeight = 0;
        int rowKey = -1;
        float fixedWidth = 0;
        int expandCount = 0;
        int itemCount = 0;
        int scrollKey = -1;
        float viewHeight = 0;
    };
    struct WindowState {
        int id;
        Rect rect;
        Vector2 delta;
    };
    struct RowShape {
        float fixedWidth = 0;
        int expandCount = 0;
        int itemCount = 0;
    };
    struct Drag {
        Vector2 from, to;
    };
    struct Scroll {
        Vector2 point;
        float delta;
    };

    Area& Current() { return m_areas.back(); }
    Rect Absolute(Rect rect) const;
    Rect Place(float width, float height, bool expands);
    float ExpandedWidth() const;
    void Record(Command::Kind kind, Rect rect, std::string text, std::string tooltip = {},
                bool value = false);
    bool TakeClick(Rect rect);
    int CurrentWindow() const { return m_windows.empty() ? 0 : m_windows.back().id; }

    std::vector<Command> m_current;
    std::vector<Command> m_lastFrame;
    std::vector<Area> m_areas;
    std::vector<WindowState> m_windows;
    Color m_color;
    int m_rowOrdinal = 0;
    int m_scrollOrdinal = 0;
    std::vector<RowShape> m_rows, m_lastRows;
    std::vector<float> m_scrollContent, m_lastScrollContent;
    std::vector<Vector2> m_pendingClicks, m_clicks;
    std::vector<Drag> m_pendingDrags, m_drags;
    std::vector<Scroll> m_pendingScrolls, m_scrolls;
};

}  // namespace hall::engine
