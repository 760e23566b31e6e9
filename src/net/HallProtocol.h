#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace hall {

// The scripts' side of the hall connection: sends their frames through GameCenter and turns
// the connection's events into Lua events on the main thread. Process-wide.
class HallProtocol {
  public:
    static constexpr int32_t kConnectionIndex = 0;

    static HallProtocol& GetInstance();

    // A nil buffer sends an empty payload.
    void sendMessageToHall(int32_t CmdID, const std::optional<std::vector<uint8_t>>& buffer);
    // Closes through GameCenter, then publishes "OnHallConectClosed" itself: a script hears
    // the close twice when the connection was still open (once from the close).
    void CloseHallConnect();

    // Called from any thread by GameCenter.
    void hallConnectSuccess();
    void OnSocketConnectTimout();
    void hallDidLoseConnect();
    bool didReceiveMessage(uint32_t CmdID, std::vector<uint8_t> byteBuffer, int32_t len);

    // Read by the scripts; the shell never sets it.
    bool IsLoginHallSuccess = false;

  private:
    HallProtocol() = default;
};

}  // namespace hall
