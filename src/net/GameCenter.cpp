/*
 * Keeps the hall and room clients in two slots, passes script calls down to them and routes their
 * events up to the protocol singletons. Opening a connection replaces a down one, stores the new
 * client and only then starts it, so that its events can be matched to a slot. Events are matched
 * by the client's identity, and those from a client in neither slot are dropped. Slot access
 * copies, swaps or moves the shared_ptr under m_slotsLock, and calls into clients and protocols
 * happen after the lock is released.
 */
#include "net/GameCenter.h"

#include <stdexcept>
#include <utility>

#include "core/GameDebug.h"
#include "net/HallProtocol.h"
#include "net/RoomProtocol.h"

namespace hall {

namespace {
constexpr std::string_view kTag = "Normal";
constexpr const char* kHallName = "Hall";
constexpr const char* kRoomName = "Room";
}  // namespace

GameCenter& GameCenter::GetInstance() {
    // Never destroyed: socket threads may still report while the process exits.
    static GameCenter* instance = new GameCenter();
    return *instance;
}

std::shared_ptr<SocketClient> GameCenter::Hall() const {
    // The returned copy keeps the client alive for the caller even if another thread empties the
    // slot meanwhile.
    std::lock_guard<std::mutex> lock(m_slotsLock);
    return hallConnection;
}

std::shared_ptr<SocketClient> GameCenter::Room() const {
    std::lock_guard<std::mutex> lock(m_slotsLock);
    return roomConnection;
}

// Compares addresses, not names, so a client that has been replaced yields None even though its
// successor carries the same name.
GameCenter::Slot GameCenter::SlotOf(const SocketClient& client) const {
    std::lock_guard<std::mutex> lock(m_slotsLock);
    if (hallConnection.get() == &client) return Slot::Hall;
    if (roomConnection.get() == &client) return Slot::Room;
    return Slot::None;
}

void GameCenter::ClearIfHolding(Slot slot, const SocketClient& client) {
    std::shared_ptr<SocketClient> released;
    {
        std::lock_guard<std::mutex> lock(m_slotsLock);
        // slot must be Hall or Room: None would select the room connection.
        std::shared_ptr<SocketClient>& held = slot == Slot::Hall ? hallConnection : roomConnection;
        if (held.get() == &client) released = std::move(held);
    }
    // The last reference may go here, outside the lock.
}

void GameCenter::Store(Slot slot, std::shared_ptr<SocketClient> client) {
    {
        std::lock_guard<std::mutex> lock(m_slotsLock);
        // The swap leaves the previous client in the parameter, which is destroyed after the inner
        // block ends. If that was the last reference, the client's destructor runs without
        // m_slotsLock held.
        std::swap(slot == Slot::Hall ? hallConnection : roomConnection, client);
    }
}

// Builds and configures a client without starting it; the caller stores it first and then calls
// startConnect. The timeout is read once here, so a later SetSocketTimeout does not reach this
// client.
std::shared_ptr<SocketClient> GameCenter::Connect(const ServerInfo& info, const char* name, int32_t heartTime,
                                                  int32_t outTme) {
    std::shared_ptr<SocketClient> client = SocketClient::Create(info, name);
    client->heartInterval = heartTime;
    client->heatOutTime = outTme;
    client->SetTimeout(std::chrono::milliseconds(m_socketTimeoutMs.load()));
    client->Regiester(this);
    return client;
}

void GameCenter::connectHallServer(const std::string& connectIP, int32_t connectPort, bool isDomain,
                                   int32_t heartTime, int32_t outTme) {
    if (std::shared_ptr<SocketClient> old = Hall()) {
        // Both 1 (live) and 0 (stale) keep the existing connection; only -1 goes on to the
        // replacement.
        if (old->SocketConnected() != -1) return;
        // A connection that never came up (or went down) goes without an event.
        old->UnRegiester();
        old->Closed();
    }
    std::shared_ptr<SocketClient> client =
        Connect({connectIP, connectPort, isDomain}, kHallName, heartTime, outTme);
    // Must come before startConnect: an event from a client not yet in its slot would map to
    // Slot::None and be lost.
    Store(Slot::Hall, client);
    client->startConnect();
}

void GameCenter::connectRoomServer(const std::string& connectIP, int32_t connectPort, int32_t heartTime,
                                   int32_t outTme) {
    ConnectRoomServer(connectIP, connectPort, false, heartTime, outTme);
}

void GameCenter::ConnectRoomServer(const std::string& connectIP, int32_t connectPort, bool isDomain,
                                   int32_t heartTime, int32_t outTme) {
    // Same test as in connectHallServer, but the old client is closed and unregistered in the
    // opposite order, which decides whether its close is heard.
    if (std::shared_ptr<SocketClient> old = Room()) {
        if (old->SocketConnected() != -1) return;
        // Closed while still listened to: an old room socket that still exists raises
        // "OnRoomConnectClosed".
        old->Closed();
        old->UnRegiester();
    }
    std::shared_ptr<SocketClient> client =
        Connect({connectIP, connectPort, isDomain}, kRoomName, heartTime, outTme);
    Store(Slot::Room, client);
    client->startConnect();
}

void GameCenter::CloseHallConnect() {
    if (std::shared_ptr<SocketClient> client = Hall()) {
        // Closed runs while the client is still in its slot, so that a disconnect event raised by
        // it is routed to the hall. If the event handler has already emptied the slot,
        // ClearIfHolding finds nothing to do.
        client->Closed();
        ClearIfHolding(Slot::Hall, *client);
    }
}

void GameCenter::ClosecRoomConnect() {
    if (std::shared_ptr<SocketClient> client = Room()) {
        client->Closed();
        ClearIfHolding(Slot::Room, *client);
    }
}

void GameCenter::SendOn(const std::shared_ptr<SocketClient>& client, int32_t cmdSendPrototolID,
                        std::span<const uint8_t> payload, int32_t length) {
    try {
        // Only std::out_of_range is absorbed; other exceptions pass through to the caller.
        client->SendMessage(cmdSendPrototolID, payload, length);
    } catch (const std::out_of_range& error) {
        // Too large for one frame: nothing was sent, and the scripts are not thrown at.
        GameDebug::LogError(
            "GameCenter: frame " + std::to_string(cmdSendPrototolID) + " not sent: " + error.what(), kTag);
    }
}

void GameCenter::sendMessageToHall(int32_t cmdSendPrototolID, std::span<const uint8_t> byteBuffer, int32_t) {
    std::shared_ptr<SocketClient> client = Hall();
    // A stale connection (0) still sends; only an empty slot or a down connection drops the frame
    // silently.
    if (!client || client->SocketConnected() == -1) return;
    SendOn(client, cmdSendPrototolID, byteBuffer, static_cast<int32_t>(byteBuffer.size()));
}

void GameCenter::sendMessageToRoom(int32_t cmdSendPrototolID, std::span<const uint8_t> byteBuffer,
                                   int32_t length) {
    // There is no state check as for the hall, and length is passed on as given instead of being
    // taken from the span.
    if (std::shared_ptr<SocketClient> client = Room()) SendOn(client, cmdSendPrototolID, byteBuffer, length);
}

void GameCenter::sendMessageToHall(int32_t, int32_t, std::span<const uint8_t>) {}
void GameCenter::sendMessageToRoom(int32_t, int32_t, std::span<const uint8_t>, int32_t) {}

int32_t GameCenter::IsHallConnected() const {
    std::shared_ptr<SocketClient> client = Hall();
    return client ? client->SocketConnected() : -1;
}

int32_t GameCenter::IsRoomConnected() const {
    std::shared_ptr<SocketClient> client = Room();
    return client ? client->SocketConnected() : -1;
}

int32_t GameCenter::HallLastHeartTime() const {
    std::shared_ptr<SocketClient> client = Hall();
    return client ? client->GetLastHeartTime() : -1;
}

int32_t GameCenter::RoomLastHeartTime() const {
    std::shared_ptr<SocketClient> client = Room();
    return client ? client->GetLastHeartTime() : -1;
}

void GameCenter::OnSocketConnectSuccess(SocketClient& client) {
    // SlotOf has released m_slotsLock by the time a case runs. That matters because handlers may
    // call back into this class and the mutex is not recursive.
    switch (SlotOf(client)) {
        case Slot::Hall:
            HallProtocol::GetInstance().hallConnectSuccess();
            break;
        case Slot::Room:
            RoomProtocol::GetInstance().RoomConnectSuccess();
            break;
        case Slot::None:
            break;
    }
}

void GameCenter::OnSocketDisConnect(SocketClient& client) {
    switch (SlotOf(client)) {
        case Slot::Hall:
            // The protocol is told before the slot is emptied, so code run by the notification
            // still finds the old client in Hall(). If that code opens a new connection,
            // ClearIfHolding leaves it alone, because the pointer no longer matches.
            HallProtocol::GetInstance().hallDidLoseConnect();
            ClearIfHolding(Slot::Hall, client);
            break;
        case Slot::Room:
            RoomProtocol::GetInstance().RoomDidLoseConnect();
            ClearIfHolding(Slot::Room, client);
            break;
        case Slot::None:
            break;
    }
}

void GameCenter::OnSocketConnectTimout(SocketClient& client) {
    // The slot is emptied here, so the close that follows raises no second event.
    switch (SlotOf(client)) {
        case Slot::Hall:
            HallProtocol::GetInstance().OnSocketConnectTimout();
            ClearIfHolding(Slot::Hall, client);
            break;
        case Slot::Room:
            RoomProtocol::GetInstance().OnSocketConnectTimout();
            ClearIfHolding(Slot::Room, client);
            break;
        case Slot::None:
            break;
    }
}

bool GameCenter::didReceiveMessage(SocketClient& client, uint32_t cmdId, std::vector<uint8_t> payload,
                                   int32_t length) {
    switch (SlotOf(client)) {
        case Slot::Hall:
            // The payload is moved along without copying the bytes, and the protocol's answer
            // becomes the answer to the client.
            return HallProtocol::GetInstance().didReceiveMessage(cmdId, std::move(payload), length);
        case Slot::Room:
            return RoomProtocol::GetInstance().DidReceiveMessage(cmdId, std::move(payload), length);
        case Slot::None:
            break;
    }
    // A message from a client in neither slot is discarded, yet the answer is true, not false.
    return true;
}

}  // namespace hall
