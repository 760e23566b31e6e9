#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hall {

// The scripts' side of the room connection, as HallProtocol is for the hall. Process-wide.
class RoomProtocol {
  public:
    static constexpr int32_t kConnectionIndex = 1;

    static RoomProtocol& GetInstance();

    // Always a fresh connection: the current one is closed first.
    void ConnectToRoom(const std::string& host, int32_t port, int32_t heartTime, int32_t outTme);
    void _ConnectToRoom(const std::string& host, int32_t port, bool isDomain, int32_t heartTime,
                        int32_t outTme);
    // A nil buffer sends an empty payload.
    void sendMessageToRoom(int32_t CmdID, const std::optional<std::vector<uint8_t>>& buffer);
    // Closes through GameCenter, then publishes "OnRoomConnectClosed" itself.
    void CloseRoomConnect();

    // Called from any thread by GameCenter.
    void RoomConnectSuccess();
    void OnSocketConnectTimout();
    void RoomDidLoseConnect();
    bool DidReceiveMessage(uint32_t CmdID, std::vector<uint8_t> byteBuffer, int32_t len);

  private:
    RoomProtocol() = default;
};

}  // namespace hall
