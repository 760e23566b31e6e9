#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/ISocketListener.h"
#include "net/SocketClient.h"

namespace hall {

// Owns the two server connections of the scripts, the hall ("Hall") and the current room
// ("Room"), listens to both and routes their events to HallProtocol and RoomProtocol.
// Process-wide. The scripts call it on the main thread; the listener operations arrive on
// socket threads and only compare, clear a slot and queue.
class GameCenter : public ISocketListener {
  public:
    static GameCenter& GetInstance();

    // Ignored while the hall connection is live or stale; a down one is replaced silently.
    void connectHallServer(const std::string& connectIP, int32_t connectPort, bool isDomain,
                           int32_t heartTime, int32_t outTme);
    // To an address literal.
    void connectRoomServer(const std::string& connectIP, int32_t connectPort, int32_t heartTime,
                           int32_t outTme);
    void ConnectRoomServer(const std::string& connectIP, int32_t connectPort, bool isDomain,
                           int32_t heartTime, int32_t outTme);
    void CloseHallConnect();
    void ClosecRoomConnect();

    // Sent only while the hall connection is not down; the payload's own size is the length.
    void sendMessageToHall(int32_t cmdSendPrototolID, std::span<const uint8_t> byteBuffer, int32_t length);
    // Sent whatever the state; a failing send closes the connection.
    void sendMessageToRoom(int32_t cmdSendPrototolID, std::span<const uint8_t> byteBuffer, int32_t length);
    // Kept for the scripts that call them; they send nothing.
    void sendMessageToHall(int32_t nMainCmdID, int32_t nSubCmdID, std::span<const uint8_t> byteBuffer);
    void sendMessageToRoom(int32_t nMainCmdID, int32_t nSubCmdID, std::span<const uint8_t> byteBuffer,
                           int32_t length);

    // -1 without a connection, else its state (1 live, 0 stale, -1 down).
    int32_t IsHallConnected() const;
    int32_t IsRoomConnected() const;
    // -1 without a connection, else SocketClient::GetLastHeartTime.
    int32_t HallLastHeartTime() const;
    int32_t RoomLastHeartTime() const;
    // Each connection runs its own heartbeat.
    void StartHeartBeat() {}

    // The connect and send limit of the connections opened from now on (SocketClient::timeout
    // unless changed; tests shorten it).
    void SetSocketTimeout(std::chrono::milliseconds limit) {
        m_socketTimeoutMs = static_cast<int32_t>(limit.count());
    }

    // The connections themselves, for the shell's own use (diagnostics, tests); empty slots
    // give null.
    std::shared_ptr<SocketClient> Hall() const;
    std::shared_ptr<SocketClient> Room() const;

    void OnSocketConnectSuccess(SocketClient& client) override;
    void OnSocketDisConnect(SocketClient& client) override;
    void OnSocketConnectTimout(SocketClient& client) override;
    bool didReceiveMessage(SocketClient& client, uint32_t cmdId, std::vector<uint8_t> payload,
                           int32_t length) override;
    void recvLastHeartDate(SocketClient&) override {}

  private:
    enum class Slot { None, Hall, Room };

    GameCenter() = default;
    std::shared_ptr<SocketClient> Connect(const ServerInfo& info, const char* name, int32_t heartTime,
                                          int32_t outTme);
    void SendOn(const std::shared_ptr<SocketClient>& client, int32_t cmdSendPrototolID,
                std::span<const uint8_t> payload, int32_t length);
    Slot SlotOf(const SocketClient& client) const;
    // Empties the slot when it still holds `client` (a script may have opened a new one since).
    void ClearIfHolding(Slot slot, const SocketClient& client);
    void Store(Slot slot, std::shared_ptr<SocketClient> client);

    // Never held while calling into a client: its Closed waits for threads that call back here.
    mutable std::mutex m_slotsLock;  // guards hallConnection, roomConnection
    std::shared_ptr<SocketClient> hallConnection;
    std::shared_ptr<SocketClient> roomConnection;
    std::atomic<int32_t> m_socketTimeoutMs{SocketClient::timeout};
};

}  // namespace hall
