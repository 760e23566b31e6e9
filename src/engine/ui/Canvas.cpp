#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"

namespace hall::engine {

bool Canvas::isRootCanvas() const {
    Transform* parent = transform()->parent();
    return !parent || !Of(parent->gameObject());
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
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
