#include "engine/input/UiRaycaster.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "engine/Engine.h"
#include "engine/LayoutGeneration.h"
#include "engine/assets/RectTransform.h"
#include "engine/input/ICanvasRaycastFilter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace hall::engine {

namespace {

// The screen rectangles are kept between queries in one flat list per thread, rebuilt when
// LayoutGeneration moved, the screen was resized or a canvas's reference resolution changed.
// What may change without either (graphics' raycastTarget, enabled flags read through them,
// canvas groups' values, filters, sorting orders) is read at query time, for the rectangles
// that hold the point only.

// An object the walk reached (active, not being destroyed), in draw order.
struct Node {
    const GameObject* object;
    int32_t parent;  // the parent's node; -1 for the canvas's root
    bool grouped;    // carries a canvas group (enabled or not)
};

// An object with a rectangle and a graphic: what a point can hit.
struct Target {
    const Graphic* graphic;  // its only graphic; nullptr when it has several
    uint32_t node;
    uint32_t drawIndex;
    bool filtered;  // carries a raycast filter (enabled or not)
};

struct CanvasEntry {
    Canvas* canvas;
    Vector2 reference;
    size_t targetBegin;
    size_t targetEnd;
};

struct Layout {
    uint64_t generation = 0;
    bool built = false;
    const Engine* engine = nullptr;
    int width = 0;
    int height = 0;
    std::vector<CanvasEntry> canvases;
    std::vector<Node> nodes;
    std::vector<Target> targets;
    std::vector<Rect> rects;  // the targets' screen rectangles, apart so that a scan reads only them
};

struct Builder {
    Layout& layout;
    float scale;
    uint32_t drawIndex = 0;

    // `canvasRoot`: the root canvas itself, which covers the screen whatever its own values.
    void Walk(const Transform& t, Rect parentRect, int32_t parent, bool canvasRoot) {
        const GameObject& object = *t.gameObject();
        if (!object.activeInHierarchy() || object.IsDestroying()) return;
        uint32_t index = drawIndex++;
        const RectTransform* rect = nullptr;
        const Graphic* graphic = nullptr;
        int graphics = 0;
        bool filtered = false;
        bool grouped = false;
        for (const auto& c : object.Components()) {
            if (c->IsDestroying()) continue;
            const Component* component = c.get();
            if (!rect) rect = AsKind<RectTransform>(component);
            if (auto* g = AsKind<Graphic>(component)) graphic = g, ++graphics;
            if (IsKind<ICanvasRaycastFilter>(*component)) filtered = true;
            if (IsKind<CanvasGroup>(*component)) grouped = true;
        }
        // As RectTransformUtility::ScreenRect: without a rectangle of its own an object's
        // children are anchored in the screen.
        Rect screen = canvasRoot ? parentRect
                      : rect     ? RectTransformUtility::ScreenRectIn(*rect, parentRect, scale)
                                 : RectTransformUtility::ScreenBounds();
        auto node = static_cast<int32_t>(layout.nodes.size());
        layout.nodes.push_back({&object, parent, grouped});
        if (graphics > 0 && rect) {
            layout.targets.push_back(
                {graphics == 1 ? graphic : nullptr, static_cast<uint32_t>(node), index, filtered});
            layout.rects.push_back(screen);
        }
        for (const Transform* child : t.Children())
            Walk(*child, screen, node, false);
    }
};

void Rebuild(Layout& layout, Engine* engine) {
    layout.generation = LayoutGeneration::Current();
    layout.built = true;
    layout.engine = engine;
    layout.canvases.clear();
    layout.nodes.clear();
    layout.targets.clear();
    layout.rects.clear();
    if (!engine) return;
    layout.width = engine->screen().width;
    layout.height = engine->screen().height;
    for (Canvas* canvas : Canvas::EnabledCanvases()) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        CanvasEntry entry{canvas, canvas->referenceResolution, layout.targets.size(), 0};
        Builder builder{layout, canvas->scaleFactor()};
        builder.Walk(*canvas->transform(), canvas->ScreenArea(), -1, true);
        entry.targetEnd = layout.targets.size();
        layout.canvases.push_back(entry);
    }
}

const Layout& Current() {
    thread_local Layout layout;
    Engine* engine = Engine::TryCurrent();
    bool stale = !layout.built || layout.generation != LayoutGeneration::Current() || layout.engine != engine;
    if (!stale && engine) {
        stale = layout.width != engine->screen().width || layout.height != engine->screen().height;
        for (size_t i = 0; !stale && i < layout.canvases.size(); ++i)
            stale = !(layout.canvases[i].canvas->referenceResolution == layout.canvases[i].reference);
    }
    if (stale) Rebuild(layout, engine);
    return layout;
}

// Overlay canvases only: the filters get no camera.
bool PassesFilters(const GameObject& object, Vector2 point) {
    for (const auto& c : object.Components()) {
        if (c->IsDestroying() || !c->enabled()) continue;
        auto* filter = AsKind<ICanvasRaycastFilter>(c.get());
        if (filter && !filter->IsRaycastLocationValid(point, nullptr)) return false;
    }
    return true;
}

bool HasRaycastGraphic(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->IsDestroying()) continue;
        if (auto* g = AsKind<Graphic>(c.get()); g && g->enabled() && g->raycastTarget) return true;
    }
    return false;
}

// The canvas groups' verdict, handed down from the canvas's root to the node.
bool AllowsRaycasts(const Layout& layout, int32_t node, bool rootAllows) {
    const Node& n = layout.nodes[static_cast<size_t>(node)];
    bool parentAllows = n.parent < 0 ? rootAllows : AllowsRaycasts(layout, n.parent, rootAllows);
    return n.grouped ? CanvasGroup::AllowsRaycastsBelow(*n.object, parentAllows) : parentAllows;
}

bool RootAllows(const Canvas& canvas) {
    const Transform* root = canvas.transform();
    return !root->parent() || CanvasGroup::AllowsRaycasts(root->parent()->gameObject());
}

// What a target whose rectangle holds the point must pass besides.
bool Passes(const Layout& layout, size_t index, Vector2 point, bool rootAllows) {
    const Target& target = layout.targets[index];
    const GameObject& object = *layout.nodes[target.node].object;
    bool graphic = target.graphic ? target.graphic->enabled() && target.graphic->raycastTarget
                                  : HasRaycastGraphic(object);
    return graphic && AllowsRaycasts(layout, static_cast<int32_t>(target.node), rootAllows) &&
           (!target.filtered || PassesFilters(object, point));
}

struct Hit {
    GameObject* object;
    int sortingOrder;
    size_t canvasIndex;
    size_t drawIndex;
    auto Key() const { return std::tuple(sortingOrder, canvasIndex, drawIndex); }
};

}  // namespace

std::vector<GameObject*> UiRaycaster::RaycastAll(Vector2 screenPoint) {
    const Layout& layout = Current();
    std::vector<Hit> hits;
    for (size_t ci = 0; ci < layout.canvases.size(); ++ci) {
        const CanvasEntry& canvas = layout.canvases[ci];
        bool rootAllows = RootAllows(*canvas.canvas);
        for (size_t i = canvas.targetBegin; i < canvas.targetEnd; ++i) {
            const Target& target = layout.targets[i];
            if (layout.rects[i].Contains(screenPoint) && Passes(layout, i, screenPoint, rootAllows))
                hits.push_back({const_cast<GameObject*>(layout.nodes[target.node].object),
                                canvas.canvas->sortingOrder, ci, target.drawIndex});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Key() > b.Key(); });
    std::vector<GameObject*> out;
    out.reserve(hits.size());
    for (const Hit& hit : hits)
        out.push_back(hit.object);
    return out;
}

GameObject* UiRaycaster::RaycastTop(Vector2 screenPoint) {
    const Layout& layout = Current();
    const Target* top = nullptr;
    int topOrder = 0;
    for (const CanvasEntry& canvas : layout.canvases) {
        // A later canvas wins a tie of sorting orders; within one, the last drawn hit wins.
        int order = canvas.canvas->sortingOrder;
        if (top && order < topOrder) continue;
        bool rootAllows = RootAllows(*canvas.canvas);
        for (size_t i = canvas.targetEnd; i-- > canvas.targetBegin;) {
            if (!layout.rects[i].Contains(screenPoint) || !Passes(layout, i, screenPoint, rootAllows))
                continue;
            top = &layout.targets[i];
            topOrder = order;
            break;
        }
    }
    return top ? const_cast<GameObject*>(layout.nodes[top->node].object) : nullptr;
}

}  // namespace hall::engine
