/*
 * Passes hall frames down to GameCenter and hall events up to ScriptDelivery. Success, connect
 * timeouts and messages are queued, whereas a lost connection and a requested close go through
 * Notify. Payloads are moved on, tagged with the hall's connection index, and not kept here.
 */
#include "net/HallProtocol.h"

#include <utility>

#include "net/GameCenter.h"
#include "net/ScriptDelivery.h"

namespace hall {

namespace {
constexpr const char* kConnected = "OnHallConnected";
constexpr const char* kClosed = "OnHallConectClosed";
}  // namespace

HallProtocol& HallProtocol::GetInstance() {
    // Never destroyed: socket threads may still report while the process exits.
    static HallProtocol* instance = new HallProtocol();
    return *instance;
}

void HallProtocol::sendMessageToHall(int32_t CmdID, const std::optional<std::vector<uint8_t>>& buffer) {
    std::span<const uint8_t> bytes;
    // bytes is only a view into buffer, which outlives the call; without a buffer it stays empty
    // with size 0.
    if (buffer) bytes = *buffer;
    GameCenter::GetInstance().sendMessageToHall(CmdID, bytes, static_cast<int32_t>(bytes.size()));
}

void HallProtocol::CloseHallConnect() {
    GameCenter::GetInstance().CloseHallConnect();
    // Comes after the close, which empties the slot, so a handler that reconnects does not meet
    // the old client.
    ScriptDelivery::Notify(kClosed);
}

void HallProtocol::hallConnectSuccess() {
    ScriptDelivery::QueueNotify(kConnected);
}

void HallProtocol::OnSocketConnectTimout() {
    ScriptDelivery::QueueNotify(kClosed);
}

void HallProtocol::hallDidLoseConnect() {
    ScriptDelivery::Notify(kClosed);
}

bool HallProtocol::didReceiveMessage(uint32_t CmdID, std::vector<uint8_t> byteBuffer, int32_t) {
    return ScriptDelivery::QueueReceive(kConnectionIndex, CmdID, std::move(byteBuffer));
}

}  // namespace hall
