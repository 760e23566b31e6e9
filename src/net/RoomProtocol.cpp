/*
 * Carries the scripts' room calls to GameCenter and turns GameCenter's room reports into script
 * events; the object itself holds no state. A successful connect and a connect time-out are queued
 * for the next frame, while a lost connection is published at once if the report already comes on
 * the main thread. Time-out, loss and explicit close all raise the same event, so scripts cannot
 * tell them apart by name.
 */
#include "net/RoomProtocol.h"

#include <utility>

#include "net/GameCenter.h"
#include "net/ScriptDelivery.h"

namespace hall {

namespace {
constexpr const char* kConnected = "OnRoomConnected";
constexpr const char* kClosed = "OnRoomConnectClosed";
}  // namespace

RoomProtocol& RoomProtocol::GetInstance() {
    // Never destroyed: socket threads may still report while the process exits.
    static RoomProtocol* instance = new RoomProtocol();
    return *instance;
}

void RoomProtocol::ConnectToRoom(const std::string& host, int32_t port, int32_t heartTime, int32_t outTme) {
    GameCenter::GetInstance().ClosecRoomConnect();
    GameCenter::GetInstance().connectRoomServer(host, port, heartTime, outTme);
}

void RoomProtocol::_ConnectToRoom(const std::string& host, int32_t port, bool isDomain, int32_t heartTime,
                                  int32_t outTme) {
    GameCenter::GetInstance().ClosecRoomConnect();
    GameCenter::GetInstance().ConnectRoomServer(host, port, isDomain, heartTime, outTme);
}

void RoomProtocol::sendMessageToRoom(int32_t CmdID, const std::optional<std::vector<uint8_t>>& buffer) {
    // Stays an empty span, so a size of 0, when there is no buffer; otherwise it only borrows the
    // caller's vector.
    std::span<const uint8_t> bytes;
    if (buffer) bytes = *buffer;
    GameCenter::GetInstance().sendMessageToRoom(CmdID, bytes, static_cast<int32_t>(bytes.size()));
}

void RoomProtocol::CloseRoomConnect() {
    GameCenter::GetInstance().ClosecRoomConnect();
    ScriptDelivery::Notify(kClosed);
}

void RoomProtocol::RoomConnectSuccess() {
    ScriptDelivery::QueueNotify(kConnected);
}

void RoomProtocol::OnSocketConnectTimout() {
    ScriptDelivery::QueueNotify(kClosed);
}

void RoomProtocol::RoomDidLoseConnect() {
    ScriptDelivery::Notify(kClosed);
}

bool RoomProtocol::DidReceiveMessage(uint32_t CmdID, std::vector<uint8_t> byteBuffer, int32_t) {
    // The length argument is ignored because the vector knows its size.
    return ScriptDelivery::QueueReceive(kConnectionIndex, CmdID, std::move(byteBuffer));
}

}  // namespace hall
