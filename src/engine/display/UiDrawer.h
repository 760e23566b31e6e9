#pragma once

#include <unordered_set>
#include <vector>

#include "engine/Math.h"
#include "engine/display/DrawList.h"

namespace hall::engine {

class Graphic;
class Image;
class RectTransform;
class Sprite;
class Transform;

// Turns the UI trees of the active root canvases into a draw list: canvases by sorting order
// (then the order they were enabled in), each tree in hierarchy order so that children draw
// over their parent and later siblings over earlier ones. Canvas-group alpha multiplies down
// the tree, a scroll view's viewport clips what lies below it, a selectable tints its own
// graphic with its colour transition. Inactive objects and disabled graphics draw nothing.
class UiDrawer {
  public:
    // Appends the frame's UI for a screen `screenHeight` pixels high (the engine's screen).
    void Build(DrawList& out, float screenHeight);

  private:
    struct State {
        Rect parent;      // screen rectangle, origin at the bottom left
        float alpha = 1;  // the canvas groups' product
        bool clipped = false;
        Rect clip;  // window pixels (top left)
        bool canvasRoot = false;
    };
    void Walk(const Transform& t, State state);
    void DrawImage(const Image& image, Rect screen, Color tint, const State& state);
    // False (and one log line per sprite) when the sprite's texture cannot be drawn.
    bool Drawable(const Sprite& sprite);
    void PushImage(Rect dst, Rect src, const Sprite& sprite, Color tint, bool gray, const State& state);
    Rect ToWindow(Rect screen) const;
    DrawItem Base(DrawItem::Kind kind, Color tint, const State& state) const;

    DrawList* m_out = nullptr;
    float m_height = 0;
    float m_scale = 1;
    std::vector<const RectTransform*> m_clippers;
    std::vector<const Graphic*> m_hidden;     // marks of toggles that are off
    std::unordered_set<uint64_t> m_reported;  // sprites whose bad texture was logged
};

}  // namespace hall::engine
