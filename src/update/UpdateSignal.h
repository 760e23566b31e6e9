#pragma once

#include <functional>
#include <map>

namespace hall::update {

// A notification of the update flow: subscribers in subscription order, each called with
// the emitted values. The loading scene subscribes; tests do too. Main thread only.
template <class... A>
class Signal {
  public:
    using Handler = std::function<void(A...)>;

    int Add(Handler handler) {
        int id = m_next++;
        m_handlers.emplace(id, std::move(handler));
        return id;
    }
    void Remove(int id) { m_handlers.erase(id); }
    void Clear() { m_handlers.clear(); }
    bool HasSubscribers() const { return !m_handlers.empty(); }

    void operator()(A... values) const {
        // A handler may subscribe or unsubscribe: call the ones present now.
        auto handlers = m_handlers;
        for (auto& [id, handler] : handlers)
            handler(values...);
    }

  private:
    std::map<int, Handler> m_handlers;
    int m_next = 1;
};

}  // namespace hall::update
