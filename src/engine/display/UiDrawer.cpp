/*
 * Walks the object tree of each active root canvas and appends draw items and vertices to the
 * caller's list. Build sets the output, the screen height and the canvas scale that the other
 * methods read, so they work only during a Build. Walk hands position, alpha and clip down by
 * value, while hidden graphics and clipping viewports gather in members shared by the whole
 * canvas. Layout runs with y upwards; ToWindow flips it to window rows, and image pieces are cut
 * after that flip.
 */
#include "engine/display/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/assets/Material.h"
#include "engine/assets/RectTransform.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hall::engine {

namespace {

constexpr const char* kGrayShader = "UI/DefaultGray";
// A tiled image of more tiles than this is drawn stretched: a tiny sprite over a large
// rectangle would otherwise cost a draw call per few pixels.
constexpr int kMaxTiles = 4096;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Rectangles that do not meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30
// yield left 20, right 10, width 0.
Rect Intersect(Rect a, Rect b) {
    float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// The groups on one object: their alpha product, and whether one ignores the groups above.
float GroupAlpha(const GameObject& object, float parentAlpha) {
    float alpha = 1;
    bool ignoreParents = false;
    for (const auto& c : object.Components()) {
        auto* group = AsKind<CanvasGroup>(c.get());
        if (!group || !group->enabled() || group->IsDestroying()) continue;
        alpha *= group->alpha();
        ignoreParents = ignoreParents || group->ignoreParentGroups;
    }
    // Ignoring the parents drops only the alpha from above; the groups on this object still
    // multiply. Groups of 0.5 and 0.8 under a parent alpha of 0.5 give 0.2, or 0.4 if either
    // ignores its parents.
    return ignoreParents ? alpha : alpha * parentAlpha;
}

// Collects the ancestors from the bottom up, then applies them from the top down, because a group
// that ignores its parents must discard what was gathered above it. A null start gives 1.
float AlphaAbove(const Transform* t) {
    float alpha = 1;
    std::vector<const GameObject*> chain;
    for (; t; t = t->parent())
        chain.push_back(t->gameObject());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        alpha = GroupAlpha(**it, alpha);
    return alpha;
}

}  // namespace

Rect UiDrawer::ToWindow(Rect screen) const {
    // The bottom-left origin becomes top-left: on a screen 720 high, y 100 with height 50 becomes
    // y 570.
    return {screen.x, m_height - (screen.y + screen.height), screen.width, screen.height};
}

DrawItem UiDrawer::Base(DrawItem::Kind kind, Color tint, const State& state) const {
    DrawItem item;
    item.kind = kind;
    item.color = tint;
    item.clipped = state.clipped;
    item.clip = state.clip;
    return item;
}

void UiDrawer::Build(DrawList& out, float screenHeight) {
    m_out = &out;
    m_height = screenHeight;
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : Canvas::EnabledCanvases())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvases.push_back(canvas);
    // A stable sort keeps canvases of equal order in the sequence they were listed.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        m_scale = canvas->scaleFactor();
        // Both lists hold raw pointers into the tree being walked, so they start empty for each
        // canvas.
        m_clippers.clear();
        m_hidden.clear();
        State state;
        state.parent = canvas->ScreenArea();
        const Transform* root = canvas->transform();
        // A root canvas may sit below other objects, whose groups still fade it. Walk applies the
        // canvas object's own groups, so this starts at the parent.
        state.alpha = AlphaAbove(root->parent());
        state.canvasRoot = true;
        Walk(*root, state);
    }
    m_out = nullptr;
}

// The state is a copy, so what one child changes never reaches its siblings. Each object is drawn
// before its children.
void UiDrawer::Walk(const Transform& t, State state) {
    const GameObject& object = *t.gameObject();
    if (!object.activeInHierarchy() || object.IsDestroying()) return;
    state.alpha = GroupAlpha(object, state.alpha);
    // A transparent subtree shows nothing; its texts are not even laid out.
    if (state.alpha <= 0) return;
    const RectTransform* rect = nullptr;
    const Selectable* selectable = nullptr;
    // A first pass over all components, before any is drawn, so the order of components on the
    // object does not matter to the second pass. A toggle that is off hides its graphic if that is
    // on this object or is walked later; likewise a viewport is known by the time the walk reaches
    // it below its scroll view.
    for (const auto& c : object.Components()) {
        if (c->IsDestroying()) continue;
        if (!rect) rect = AsKind<RectTransform>(c.get());
        if (auto* s = AsKind<Selectable>(c.get()); s && !selectable && s->enabled()) selectable = s;
        if (auto* toggle = AsKind<Toggle>(c.get()); toggle && !toggle->isOn() && toggle->graphic())
            m_hidden.push_back(toggle->graphic());
        if (auto* scroll = AsKind<ScrollRect>(c.get()); scroll && scroll->enabled())
            if (RectTransform* viewport = scroll->viewport()) m_clippers.push_back(viewport);
    }
    // The canvas root takes the canvas area as it is. An object without a RectTransform draws
    // nothing itself, but its children are placed within the screen bounds.
    Rect screen = state.canvasRoot ? state.parent
                  : rect           ? RectTransformUtility::ScreenRectIn(*rect, state.parent, m_scale)
                                   : RectTransformUtility::ScreenBounds();
    if (rect) {
        for (const auto& c : object.Components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            auto* graphic = AsKind<Graphic>(c.get());
            if (!graphic || std::find(m_hidden.begin(), m_hidden.end(), graphic) != m_hidden.end()) continue;
            Color tint = graphic->color;
            // Tint, group alpha and the graphic's own colour multiply, so a zero alpha in any of
            // them skips the graphic.
            if (selectable) tint = Multiply(tint, selectable->CurrentTint());
            tint.a *= state.alpha;
            if (tint.a <= 0) continue;
            if (auto* image = AsKind<Image>(c.get())) {
                DrawImage(*image, screen, tint, state);
            } else if (auto* text = AsKind<Text>(c.get())) {
                if (text->text.empty() || text->fontSize <= 0) continue;
                DrawItem item = Base(DrawItem::Kind::Text, tint, state);
                item.dst = ToWindow(screen);
                item.text = text->text;
                // Rounded to whole pixels and kept at 1 or more: size 14 at scale 1.5 gives 21,
                // and size 1 at scale 0.3 gives 1 rather than 0.
                item.fontSize = std::max(1, static_cast<int>(std::lround(text->fontSize * m_scale)));
                item.alignment = text->alignment;
                m_out->items.push_back(std::move(item));
            } else if (auto* mesh = AsKind<MaskableGraphic>(c.get())) {
                // Other graphics (polygons of widgets): their mesh, around the pivot, in their colour.
                const auto& vertices = const_cast<MaskableGraphic*>(mesh)->Rebuild();
                if (vertices.empty()) continue;
                DrawItem item = Base(DrawItem::Kind::Triangles, tint, state);
                // The item names a range in the list's shared vertex array, so the start must be
                // read before the vertices are appended.
                item.first = m_out->vertices.size();
                item.count = vertices.size();
                // Mesh positions are offsets from the pivot with y upwards. With x 100, width 200
                // and pivot 0.5 the pivot is at 200, so a vertex at -10 lands at 190.
                float px = screen.x + rect->pivot().x * screen.width;
                float py = screen.y + rect->pivot().y * screen.height;
                for (const UIVertex& v : vertices)
                    m_out->vertices.push_back({{px + v.position.x, m_height - (py + v.position.y)}, {}});
                m_out->items.push_back(std::move(item));
            }
        }
    }
    // Done after the object's own graphics, so a viewport clips its descendants but not itself. A
    // nested viewport can only narrow the clip it inherits.
    if (rect && std::find(m_clippers.begin(), m_clippers.end(), rect) != m_clippers.end()) {
        Rect own = ToWindow(screen);
        state.clip = state.clipped ? Intersect(state.clip, own) : own;
        state.clipped = true;
    }
    state.parent = screen;
    state.canvasRoot = false;
    for (const Transform* child : t.Children())
        Walk(*child, state);
}

bool UiDrawer::Drawable(const Sprite& sprite) {
    const Texture2D* texture = sprite.texture();
    // Four bytes per pixel are expected: a 4 by 4 texture must hold exactly 64 bytes. PushImage
    // and the fan code rely on this check having passed.
    bool ok = texture && texture->width() > 0 && texture->height() > 0 &&
              texture->pixels().size() == static_cast<size_t>(texture->width()) * texture->height() * 4;
    if (!ok) {
        ObjectId id = sprite.Id();
        // Generation in the high half, index in the low half: generation 2, index 5 gives
        // 0x200000005. The set outlives a single Build, so a sprite drawn every frame is reported
        // once.
        uint64_t key = (static_cast<uint64_t>(id.generation) << 32) | id.index;
        if (m_reported.insert(key).second)
            PlatformLog::Warning(
                "Image: sprite '" + sprite.GetName() +
                "' has no usable texture (it did not decode or was unloaded); the image is not drawn");
    }
    return ok;
}

void UiDrawer::PushImage(Rect dst, Rect src, const Sprite& sprite, Color tint, bool gray,
                         const State& state) {
    // Empty pieces are dropped here, which lets the sliced case push all nine cells even when some
    // borders are zero.
    if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0) return;
    DrawItem item = Base(DrawItem::Kind::Image, tint, state);
    item.dst = dst;
    item.src = src;
    item.texture = sprite.texture();
    // The item points at the texture's pixel data without copying it, so the data must stay in
    // place until the list has been presented.
    item.pixels = sprite.texture()->pixels().data();
    item.gray = gray;
    m_out->items.push_back(std::move(item));
}

// Draws one image as one or more pieces, each pairing a window rectangle with a source rectangle
// in texture pixels. Without a sprite the pieces are plain coloured rectangles; with a sprite that
// cannot be drawn nothing is added.
void UiDrawer::DrawImage(const Image& image, Rect screen, Color tint, const State& state) {
    const Sprite* sprite = image.sprite();
    bool gray = false;
    if (const Material* material = image.material()) {
        tint = Multiply(tint, material->color);
        gray = material->shaderName() == kGrayShader;
    }
    Rect dst = ToWindow(screen);
    if (dst.width <= 0 || dst.height <= 0) return;
    if (sprite && !Drawable(*sprite)) return;

    Rect src;
    if (sprite) {
        // Sprite rectangles count rows from the bottom of the texture; the draw list from the top.
        Rect r = sprite->rect();
        float texHeight = static_cast<float>(sprite->texture()->height());
        src = {r.x, texHeight - (r.y + r.height), r.width, r.height};
    }
    auto push = [&](Rect d, Rect s) {
        if (sprite) {
            PushImage(d, s, *sprite, tint, gray, state);
        } else if (d.width > 0 && d.height > 0) {
            DrawItem item = Base(DrawItem::Kind::Rect, tint, state);
            item.dst = d;
            m_out->items.push_back(std::move(item));
        }
    };

    switch (image.type) {
        case Image::Type::Simple:
            if (sprite && image.preserveAspect && src.width > 0 && src.height > 0) {
                // The smaller ratio fits the whole sprite, and the spare room is split evenly: 100
                // by 50 in a 200 by 200 area scales by 2 to 200 by 100, moved down by 50.
                float scale = std::min(dst.width / src.width, dst.height / src.height);
                float w = src.width * scale, h = src.height * scale;
                dst = {dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h};
            }
            push(dst, src);
            return;
        case Image::Type::Sliced: {
            Vector4 b = sprite ? sprite->border() : Vector4{};
            if (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0) {
                push(dst, src);
                return;
            }
            // Corners keep their size (in canvas units) unless the rectangle is too small for them.
            float left = b.x * m_scale, bottom = b.y * m_scale, right = b.z * m_scale, top = b.w * m_scale;
            // Both borders shrink by the same factor so that they just meet: 30 and 30 in a width
            // of 40 become 20 and 20, leaving no middle column.
            if (left + right > dst.width && left + right > 0) {
                float f = dst.width / (left + right);
                left *= f;
                right *= f;
            }
            if (top + bottom > dst.height && top + bottom > 0) {
                float f = dst.height / (top + bottom);
                top *= f;
                bottom *= f;
            }
            // Cut lines of the three columns and rows. The border holds left, bottom, right, top
            // in x, y, z, w, and rows run from the top, so w comes first vertically. Target cuts
            // use scaled borders, source cuts the unscaled ones: a source 32 high with top 8 and
            // bottom 4 is cut at 0, 8, 28 and 32.
            const float dx[4] = {dst.x, dst.x + left, dst.x + dst.width - right, dst.x + dst.width};
            const float dy[4] = {dst.y, dst.y + top, dst.y + dst.height - bottom, dst.y + dst.height};
            const float sx[4] = {src.x, src.x + b.x, src.x + src.width - b.z, src.x + src.width};
            const float sy[4] = {src.y, src.y + b.w, src.y + src.height - b.y, src.y + src.height};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    push({dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]},
                         {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]});
            return;
        }
        case Image::Type::Tiled: {
            float tileW = src.width * m_scale, tileH = src.height * m_scale;
            // The size test comes before the division, so a zero tile never divides. A 16 pixel
            // tile over 1920 by 1080 would need 120 by 68, or 8160 tiles, and is stretched
            // instead.
            if (!sprite || tileW <= 0 || tileH <= 0 ||
                std::ceil(dst.width / tileW) * std::ceil(dst.height / tileH) > kMaxTiles) {
                push(dst, src);
                return;
            }
            // Tiles start at the bottom left; the last row and column are cut.
            for (float bottom = dst.y + dst.height; bottom > dst.y + 0.01f; bottom -= tileH) {
                // The loops stop 0.01 short of the far edge, so rounding left over from repeated
                // steps does not add a sliver of a tile.
                float h = std::min(tileH, bottom - dst.y);
                float fh = h / tileH;
                for (float x = dst.x; x < dst.x + dst.width - 0.01f; x += tileW) {
                    float w = std::min(tileW, dst.x + dst.width - x);
                    float fw = w / tileW;
                    // A cut tile takes the same share of the source, so it is not squeezed. With 8
                    // pixels left for a tile 32 high, the share is 0.25 and the bottom quarter of
                    // the sprite is shown, since tiles grow upwards.
                    push({x, bottom - h, w, h},
                         {src.x, src.y + src.height * (1 - fh), src.width * fw, src.height * fh});
                }
            }
            return;
        }
        case Image::Type::Filled:
            break;
    }

    float f = image.fillAmount();
    if (f <= 0) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            // Origin 1 fills from the right, other values from the left. Target and source are cut
            // alike, so the picture is revealed rather than squeezed: width 200 at 0.25 from the
            // right starts at 150 and is 50 wide.
            if (image.fillOrigin == 1)
                push({dst.x + dst.width * (1 - f), dst.y, dst.width * f, dst.height},
                     {src.x + src.width * (1 - f), src.y, src.width * f, src.height});
            else
                push({dst.x, dst.y, dst.width * f, dst.height}, {src.x, src.y, src.width * f, src.height});
            return;
        case Image::FillMethod::Vertical:
            // Origin 1 keeps the top edge, because window rows start at the top; otherwise the
            // bottom edge stays fixed and the fill rises.
            if (image.fillOrigin == 1)
                push({dst.x, dst.y, dst.width, dst.height * f}, {src.x, src.y, src.width, src.height * f});
            else
                push({dst.x, dst.y + dst.height * (1 - f), dst.width, dst.height * f},
                     {src.x, src.y + src.height * (1 - f), src.width, src.height * f});
            return;
        case Image::FillMethod::Radial360:
            break;
    }
    // A full circle covers the whole rectangle, so a single piece replaces the fan.
    if (f >= 1) {
        push(dst, src);
        return;
    }
    // A fan around the centre, from the origin edge; its outer points lie on the rectangle's
    // edge, with the corners inside the sweep as points of their own so the edges stay straight.
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    const float hw = dst.width / 2, hh = dst.height / 2;
    const Vector2 centre{dst.x + hw, dst.y + hh};
    // Window rows grow downwards, so a growing angle turns clockwise on the screen.
    static constexpr float kOrigins[4] = {std::numbers::pi_v<float> / 2, 0, -std::numbers::pi_v<float> / 2,
                                          std::numbers::pi_v<float>};
    // With y downwards, origins 0 to 3 are bottom, right, top and left; values outside that range
    // use the nearest end.
    const float start = kOrigins[std::clamp(image.fillOrigin, 0, 3)];
    const float sign = image.fillClockwise ? 1.0f : -1.0f;
    const float sweep = f * kTau;
    std::vector<float> steps{0};
    for (Vector2 corner : {Vector2{hw, hh}, Vector2{-hw, hh}, Vector2{-hw, -hh}, Vector2{hw, -hh}}) {
        // The corner's angle is measured from the start in the direction of the fill. fmod keeps
        // the sign of its argument, so a negative result gains a full turn. For a square filled
        // clockwise from the top by 0.25, the top right corner lies at 45 degrees, inside the 90
        // degree sweep; the others, at 135, 225 and 315, are left out.
        float d = std::fmod((std::atan2(corner.y, corner.x) - start) * sign, kTau);
        if (d < 0) d += kTau;
        if (d > 0 && d < sweep) steps.push_back(d);
    }
    steps.push_back(sweep);
    // Corners were tested in a fixed order, not the order of the sweep; neighbouring steps must be
    // adjacent for the triangles below.
    std::sort(steps.begin(), steps.end());
    auto edgePoint = [&](float step) {
        float angle = start + sign * step;
        float c = std::cos(angle), s = std::sin(angle);
        // Distance along the ray to the nearer of the side and the top or bottom edge. With half
        // sizes 100 and 50, angle 0 gives 100 and a right angle gives 50. A ray parallel to an
        // edge gets a huge distance instead of a division by almost zero.
        float t = std::min(std::abs(c) > 1e-6f ? hw / std::abs(c) : 1e30f,
                           std::abs(s) > 1e-6f ? hh / std::abs(s) : 1e30f);
        // Onto the edge exactly: rounding must not put a point (or its texture coordinate) outside.
        return Vector2{std::clamp(centre.x + c * t, dst.x, dst.x + dst.width),
                       std::clamp(centre.y + s * t, dst.y, dst.y + dst.height)};
    };
    auto vertex = [&](Vector2 p) {
        // Texture coordinates are in source pixels, not 0 to 1. The division is sound because an
        // empty target returned early.
        Vector2 uv{src.x + (p.x - dst.x) / dst.width * src.width,
                   src.y + (p.y - dst.y) / dst.height * src.height};
        return DrawVertex{p, uv};
    };
    DrawItem item = Base(DrawItem::Kind::Triangles, tint, state);
    const Texture2D* texture = sprite ? sprite->texture() : nullptr;
    item.texture = texture;
    item.pixels = texture ? texture->pixels().data() : nullptr;
    item.gray = gray;
    item.first = m_out->vertices.size();
    // Each pair of neighbouring steps makes one separate triangle with the centre: steps 0, 45 and
    // 90 degrees give two triangles, so the count is 6.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        m_out->vertices.push_back(vertex(centre));
        m_out->vertices.push_back(vertex(edgePoint(steps[i])));
        m_out->vertices.push_back(vertex(edgePoint(steps[i + 1])));
    }
    item.count = m_out->vertices.size() - item.first;
    if (item.count) m_out->items.push_back(std::move(item));
}

}  // namespace hall::engine
