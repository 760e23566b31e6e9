#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hall {

// Brings the connections' events to the scripts on the main thread: the message hub's
// connection events and the frames for the Lua receive function. Callable from any thread;
// queued work runs in the next frame, in queue order.
class ScriptDelivery {
  public:
    static constexpr const char* kReceiveFunction = "ProxyManager.OnReceiveSocketRawData";

    // True on the thread that owns the engine and the Lua VM.
    static bool OnMainThread();

    // Publishes `messageName` (no arguments) through the message hub in the next frame.
    static void QueueNotify(const std::string& messageName);
    // At once on the main thread, queued from any other.
    static void Notify(const std::string& messageName);
    // Calls the Lua receive function with (connect, cmdId, payload) in the next frame. False,
    // queueing nothing, when the frames of `connect` already waiting for the main thread would
    // pass the receive backlog limit (counted the same way as the client's own queues).
    static bool QueueReceive(int32_t connect, uint32_t cmdId, std::vector<uint8_t> payload);
    // SocketClient::kMaxBacklogBytes unless changed (the flood benchmark lifts it).
    static void SetReceiveBacklogLimit(size_t bytes);
    // The bytes of frames of `connect` waiting for the main thread (tests, diagnostics).
    static size_t PendingReceiveBytes(int32_t connect);

  private:
    static void PublishNow(const std::string& messageName);
};

}  // namespace hall
