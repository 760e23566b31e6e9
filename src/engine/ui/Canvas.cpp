/*
 * Keeps a process-wide list of enabled canvases and works out how a canvas tree maps to the
 * screen. OnEnable and OnDisable maintain the list that EnabledCanvases copies out. Scale and
 * screen area are taken from the root canvas, so nested canvases share its reference resolution.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace hall::engine {

namespace {
// The hit test walks canvases every pointer event: they are kept as they are enabled rather
// than searched for among all objects.
std::vector<WeakRef<Canvas>>& Enabled() {
    static auto* canvases = new std::vector<WeakRef<Canvas>>();  // used until the process ends
    return *canvases;
}
}  // namespace

void Canvas::OnEnable() {
    Enabled().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Enabled(), WeakRef<Canvas>(this));
}

std::vector<Canvas*> Canvas::EnabledCanvases() {
    std::vector<Canvas*> out;
    // Entries whose canvas is gone are dropped first, so the copy holds no null pointers; being a
    // copy, it stays intact if canvases are enabled or disabled while a caller walks it.
    std::erase_if(Enabled(), [](const WeakRef<Canvas>& c) { return !c.Get(); });
    for (const auto& c : Enabled())
        out.push_back(c.Get());
    return out;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    Vector2 ref = root->referenceResolution;
    Engine* engine = Engine::TryCurrent();
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!engine || !(ref.x > 0) || !(ref.y > 0)) return 1;
    const Screen& screen = engine->screen();
    // The smaller ratio makes the whole canvas fit: a 1920x1080 screen with a 960x720 reference
    // gives min(2, 1.5) = 1.5.
    return std::max(0.0f, std::min(screen.width / ref.x, screen.height / ref.y));
}

Rect Canvas::ScreenArea() const {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return {};
    float width = static_cast<float>(engine->screen().width);
    float height = static_cast<float>(engine->screen().height);
    Vector2 ref = rootCanvas()->referenceResolution;
    if (!(ref.x > 0) || !(ref.y > 0)) return {0, 0, width, height};
    // Continuing with 960x720 on 1920x1080, the area is 1440x1080 and starts at left = (1920 -
    // 1440) / 2 = 240.
    float scale = scaleFactor();
    // Whole pixels for the bars, so the canvas's edges do not blur.
    float left = std::floor((width - ref.x * scale) / 2);
    float bottom = std::floor((height - ref.y * scale) / 2);
    return {left, bottom, ref.x * scale, ref.y * scale};
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform()->parent();
    return !parent || !Of(parent->gameObject());
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on to the top of the hierarchy and the last canvas found wins, unlike Of,
    // which stops at the nearest.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::Of(const GameObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* Canvas::FindWithTag(const std::string& tag) {
    GameObject* object = GameObject::FindWithTag(tag);
    return object ? object->GetComponent<Canvas>() : nullptr;
}

}  // namespace hall::engine
