#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hall::engine {

// The event of a UI element: any number of listeners, called in the order they were added.
// A listener removed while the event is being raised is not called any more in that raise;
// one added meanwhile waits for the next. A listener's exception ends the raise and reaches
// the raiser.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    UIEvent() = default;
    // Listeners belong to their element: a copied element starts without them.
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    ListenerId AddListener(Listener listener) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++m_nextId;
        entry->listener = std::move(listener);
        m_entries.push_back(entry);
        return entry->id;
    }
    bool RemoveListener(ListenerId id) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            m_entries.erase(it);
            return true;
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& entry : m_entries)
            entry->removed = true;
        m_entries.clear();
    }
    size_t ListenerCount() const { return m_entries.size(); }

    // The element may be destroyed by a listener: nothing of `this` is used after the copy.
    // Up to kInline listeners are held on the stack for the raise: a click allocates nothing.
    void Invoke(Args... args) const {
        const size_t count = m_entries.size();
        if (count == 0) return;
        if (count <= kInline) {
            std::array<std::shared_ptr<Entry>, kInline> entries;
            std::copy(m_entries.begin(), m_entries.end(), entries.begin());
            for (size_t i = 0; i < count; ++i)
                if (!entries[i]->removed) entries[i]->listener(args...);
            return;
        }
        auto entries = m_entries;
        for (auto& entry : entries)
            if (!entry->removed) entry->listener(args...);
    }

  private:
    static constexpr size_t kInline = 4;
    struct Entry {
        ListenerId id = 0;
        Listener listener;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    ListenerId m_nextId = 0;
};

}  // namespace hall::engine
