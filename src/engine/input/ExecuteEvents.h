#pragma once

#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/ComponentKind.h"

namespace hall::engine {

// Sends one event to the components of an object that take it. Only enabled components of
// active objects take events; a component destroyed by an earlier handler of the same event
// is skipped.
class ExecuteEvents {
  public:
    // Calls `fn` on every component of `target` implementing H; whether there was one.
    template <class H, class D>
    static bool Execute(GameObject* target, D& data, void (H::*fn)(D&)) {
        if (!target) return false;
        std::vector<std::pair<WeakRef<Component>, H*>> handlers;
        Collect<H>(*target, &handlers);
        for (auto& [weak, handler] : handlers)
            if (weak.Get()) (handler->*fn)(data);
        return !handlers.empty();
    }

    // The first of `start` and its ancestors that has a component implementing H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(*t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Sends the event to the first object from `start` upwards that takes it; that object
    // (nullptr when none took it, or the handler destroyed it).
    template <class H, class D>
    static GameObject* ExecuteHierarchy(GameObject* start, D& data, void (H::*fn)(D&)) {
        WeakRef<GameObject> target = GetEventHandler<H>(start);
        if (target) Execute<H>(target.Get(), data, fn);
        return target.Get();
    }

    template <class H>
    static bool CanHandle(const GameObject& target) {
        return Collect<H>(target, nullptr);
    }

  private:
    template <class H>
    static bool Collect(const GameObject& target, std::vector<std::pair<WeakRef<Component>, H*>>* out) {
        if (target.IsDestroying() || !target.activeInHierarchy()) return false;
        bool found = false;
        for (const auto& c : target.Components()) {
            if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            if (auto* h = AsKind<H>(c.get())) {
                found = true;
                if (!out) return true;
                out->emplace_back(c.get(), h);
            }
        }
        return found;
    }
};

}  // namespace hall::engine
