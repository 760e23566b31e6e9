#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "engine/ui/UIEvent.h"

namespace hall {

// A multicast callback taking one scene object (the slots of PointerEventListener): its
// handlers run in the order they were added.
class VoidDelegate {
  public:
    using Handler = std::function<void(engine::GameObject*)>;

    void Add(Handler handler) { m_event.AddListener(std::move(handler)); }
    void Clear() { m_event.RemoveAllListeners(); }
    bool empty() const { return m_event.ListenerCount() == 0; }
    size_t Count() const { return m_event.ListenerCount(); }
    void Invoke(engine::GameObject* go) const { m_event.Invoke(go); }

  private:
    engine::UIEvent<engine::GameObject*> m_event;
};

}  // namespace hall
