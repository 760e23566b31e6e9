#pragma once

#include <cstdint>
#include <vector>

namespace hall {

class SocketClient;

// The one listener of a SocketClient. Every operation is called on a worker thread (or on
// whichever thread closes the connection) and must hand anything that touches the engine or
// Lua to the main thread. No lock of the client is held during a call; a listener must not
// wait for the thread that is closing the same client.
class ISocketListener {
  public:
    virtual ~ISocketListener() = default;

    // The connection is up and its workers run. Called before any frame of it is delivered.
    virtual void OnSocketConnectSuccess(SocketClient& client) = 0;
    // The connection was closed, by either side or by an error. Called once per connection.
    virtual void OnSocketDisConnect(SocketClient& client) = 0;
    // The connect did not complete within the client's Timeout(); a close follows.
    virtual void OnSocketConnectTimout(SocketClient& client) = 0;
    // One decoded frame, on the analyse thread, in arrival order. False when the frames taken
    // and not yet handled pass the listener's backlog limit: the client then closes.
    virtual bool didReceiveMessage(SocketClient& client, uint32_t cmdId, std::vector<uint8_t> payload,
                                   int32_t length) = 0;
    // Part of the interface; the client never calls it.
    virtual void recvLastHeartDate(SocketClient& client) = 0;
};

}  // namespace hall
