#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/ui/UIEvent.h"
#include "lua/LuaCallback.h"

namespace hall {

// A notification of the sound manager: shell handlers (the players) and script functions,
// called in the order they subscribed. A script function gets the notification's arguments;
// one whose reference was let go (or whose VM closed) is skipped.
template <class... Args>
class SoundNotification {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = typename engine::UIEvent<Args...>::ListenerId;

    Id Add(Handler handler) { return m_event.AddListener(std::move(handler)); }
    void Remove(Id id) {
        m_event.RemoveListener(id);
        std::erase_if(m_scripts, [id](const auto& entry) { return entry.first == id; });
    }

    Id AddScript(lua::LuaCallback function) {
        Id id = m_event.AddListener([function](Args... args) { function.Call({lua::Value(args)...}); });
        m_scripts.emplace_back(id, std::move(function));
        return id;
    }
    // Unsubscribes the first subscription of the same function and lets go of its reference
    // and of `function`; false when it was not subscribed.
    bool RemoveScript(lua::LuaCallback function) {
        for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
            if (!it->second.SameFunction(function)) continue;
            m_event.RemoveListener(it->first);
            it->second.Release();
            m_scripts.erase(it);
            function.Release();
            return true;
        }
        return false;
    }

    void Invoke(Args... args) const { m_event.Invoke(args...); }
    size_t Count() const { return m_event.ListenerCount(); }

  private:
    engine::UIEvent<Args...> m_event;
    std::vector<std::pair<Id, lua::LuaCallback>> m_scripts;
};

// The volume notifications carry the new volume; the stop notifications nothing.
class VolumeAction : public SoundNotification<float> {};
class SoundAction : public SoundNotification<> {};

}  // namespace hall
