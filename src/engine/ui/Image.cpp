#include "engine/ui/Image.h"

#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"

namespace hall::engine {

void Image::SetNativeSize() {
    Sprite* s = sprite();
    auto* rect = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!s || !rect) return;
    // With anchors apart the parent's size would add to the size: they are made to meet.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({s->rect().width, s->rect().height});
}

}  // namespace hall::engine
