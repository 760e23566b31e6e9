#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "net/ISocketListener.h"
#include "net/LoopbackPeer.h"

namespace hall::test {

// Records every listener call with the thread it came on; tests wait on it.
class RecordingListener : public ISocketListener {
  public:
    enum class Kind { Connected, Disconnected, TimedOut, Message };
    struct Event {
        Kind kind;
        uint32_t cmd = 0;
        std::vector<uint8_t> payload;
        int32_t length = 0;
        std::thread::id thread;
    };

    using Hook = std::function<void(SocketClient&, const Event&)>;

    // Runs on the calling worker just before the event is recorded, outside the recorder's
    // lock; whatever it writes is visible to a test that waited for the event.
    void SetHook(Hook hook) {
        std::lock_guard<std::mutex> lock(m_eventsLock);
        m_hook = std::move(hook);
    }

    void OnSocketConnectSuccess(SocketClient& client) override { Record(client, {Kind::Connected}); }
    void OnSocketDisConnect(SocketClient& client) override { Record(client, {Kind::Disconnected}); }
    void OnSocketConnectTimout(SocketClient& client) override { Record(client, {Kind::TimedOut}); }
    bool didReceiveMessage(SocketClient& client, uint32_t cmdId, std::vector<uint8_t> payload,
                           int32_t length) override {
        Record(client, {Kind::Message, cmdId, std::move(payload), length});
        return true;
    }
    void recvLastHeartDate(SocketClient&) override {}

    std::vector<Event> Events() const {
        std::lock_guard<std::mutex> lock(m_eventsLock);
        return m_events;
    }
    size_t Count(Kind kind) const {
        std::lock_guard<std::mutex> lock(m_eventsLock);
        size_t count = 0;
        for (const Event& e : m_events)
            count += e.kind == kind;
        return count;
    }
    std::vector<Event> Messages() const {
        std::vector<Event> messages;
        for (Event& e : Events())
            if (e.kind == Kind::Message) messages.push_back(std::move(e));
        return messages;
    }
    // True once `count` events of `kind` have been recorded, false after `limit`.
    bool WaitFor(Kind kind, size_t count = 1, std::chrono::milliseconds limit = kPatience) const {
        std::unique_lock<std::mutex> lock(m_eventsLock);
        return m_changed.wait_for(lock, limit, [&] {
            size_t seen = 0;
            for (const Event& e : m_events)
                seen += e.kind == kind;
            return seen >= count;
        });
    }

  private:
    void Record(SocketClient& client, Event event) {
        event.thread = std::this_thread::get_id();
        Hook hook;
        {
            std::lock_guard<std::mutex> lock(m_eventsLock);
            hook = m_hook;
        }
        if (hook) hook(client, event);
        // Notified under the lock: once a waiter sees the event, this worker is done with
        // the recorder and the test may destroy it.
        std::lock_guard<std::mutex> lock(m_eventsLock);
        m_events.push_back(std::move(event));
        m_changed.notify_all();
    }

    mutable std::mutex m_eventsLock;  // guards m_events and m_hook
    Hook m_hook;
    mutable std::condition_variable m_changed;
    std::vector<Event> m_events;
};

}  // namespace hall::test
