// What Lua sees of the server connections: GameCenter and the two protocol objects.
#include "net/Net.h"

#include <memory>
#include <optional>

#include "lua/Binding.h"
#include "net/GameCenter.h"
#include "net/HallProtocol.h"
#include "net/RoomProtocol.h"

namespace hall {

namespace {

using Bytes = lua::Bytes;

// The three objects live for the whole process; Lua gets handles that own nothing.
template <class T>
std::shared_ptr<T> ProcessWide() {
    // Each T gets one static handle, made on the first call and shared by every later one. The
    // empty deleter is essential: the object belongs to its own GetInstance, so dropping the last
    // handle must not delete it.
    static const std::shared_ptr<T> handle(&T::GetInstance(), [](T*) {});
    return handle;
}

// Binds the connection owner. The instance is fetched inside the lambda, when a script calls
// GetInstance, so registering the class does not create the object. Lua looks methods up by exact
// name, which makes connectRoomServer and ConnectRoomServer two separate functions with different
// parameters; changing the case or spelling of a name here, ClosecRoomConnect included, breaks the
// scripts that call it.
void RegisterGameCenter(lua::State& s) {
    using G = GameCenter;
    s.Class<G>("GameCenter")
        .Doc("Owns the hall and room connections and routes their events (GameCenter.GetInstance()).")
        .Static("GetInstance", [] { return ProcessWide<G>(); })
        .Doc("The process-wide connection owner.")
        .Method("connectHallServer", &G::connectHallServer)
        .Doc(
            "connectHallServer(host, port, isDomain, heartTime, outTime): opens the hall connection (ignored "
            "while one is up).")
        .Method("connectRoomServer", &G::connectRoomServer)
        .Doc(
            "connectRoomServer(ip, port, heartTime, outTime): opens the room connection to an address "
            "literal.")
        .Method("ConnectRoomServer", &G::ConnectRoomServer)
        .Doc("ConnectRoomServer(host, port, isDomain, heartTime, outTime): opens the room connection.")
        .Method("CloseHallConnect", &G::CloseHallConnect)
        .Doc("Closes the hall connection.")
        .Method("ClosecRoomConnect", &G::ClosecRoomConnect)
        .Doc("Closes the room connection.")
        // (id, bytes, length) first: a payload is a string, a sub command a number.
        .Method(
            "sendMessageToHall",
            [](G& g, int32_t id, const Bytes& bytes, int32_t length) {
                // The send functions are overloaded in C++, so a plain member pointer would be
                // ambiguous; each lambda picks one overload by its parameter types.
                g.sendMessageToHall(id, bytes, length);
            },
            [](G& g, int32_t main, int32_t sub, const Bytes& bytes) {
                // Both hall forms take three arguments, so only their types tell them apart: (5,
                // "ab", 2) is id, payload and length, while (5, 1, "ab") is main, sub and payload.
                g.sendMessageToHall(main, sub, bytes);
            })
        .Doc(
            "sendMessageToHall(cmdId, payload, length): sends a frame while the hall connection is not down "
            "(the main/sub form sends nothing).")
        .Method(
            "sendMessageToRoom",
            [](G& g, int32_t id, const Bytes& bytes, int32_t length) {
                // As for the hall, the payload in second place marks this form, for example (5,
                // "ab", 2).
                g.sendMessageToRoom(id, bytes, length);
            },
            [](G& g, int32_t main, int32_t sub, const Bytes& bytes, int32_t length) {
                // The room's main/sub form also carries a length, so it differs from the first by
                // its count of arguments too: (5, 1, "ab", 2) has four.
                g.sendMessageToRoom(main, sub, bytes, length);
            })
        .Doc(
            "sendMessageToRoom(cmdId, payload, length): sends a frame on the room connection (the main/sub "
            "form sends nothing).")
        .Method("IsHallConnected", &G::IsHallConnected)
        .Doc("The hall connection's state: 1 live, 0 stale, -1 down or none.")
        .Method("IsRoomConnected", &G::IsRoomConnected)
        .Doc("The room connection's state: 1 live, 0 stale, -1 down or none.")
        .Method("HallLastHeartTime", &G::HallLastHeartTime)
        .Doc(
            "The millisecond part (0..999) of the time the hall connection last decoded a frame; -1 without "
            "one.")
        .Method("RoomLastHeartTime", &G::RoomLastHeartTime)
        .Doc(
            "The millisecond part (0..999) of the time the room connection last decoded a frame; -1 without "
            "one.")
        .Method("StartHeartBeat", &G::StartHeartBeat)
        .Doc("Nothing: each connection runs its own heartbeat.");
}

// Binds the hall protocol object. Besides sending and closing, it exposes the handlers that the
// connection itself uses, so a script can raise the same events by hand. Those that publish in the
// next frame return to the script before any listener has run, while the others are documented
// without that delay; code that relies on the order of events must keep the two apart.
void RegisterHallProtocol(lua::State& s) {
    using H = HallProtocol;
    s.Class<H>("HallProtocol")
        .Doc("The scripts' side of the hall connection (HallProtocol.GetInstance()).")
        .Static("GetInstance", [] { return ProcessWide<H>(); })
        .Doc("The process-wide hall protocol.")
        .Method("sendMessageToHall", &H::sendMessageToHall)
        .Doc("sendMessageToHall(cmdId, payload): sends a frame to the hall (nil: an empty payload).")
        .Method("CloseHallConnect", &H::CloseHallConnect)
        .Doc("Closes the hall connection and publishes \"OnHallConectClosed\".")
        .Method("hallConnectSuccess", &H::hallConnectSuccess)
        .Doc("Publishes \"OnHallConnected\" in the next frame (as the connection does).")
        .Method("OnSocketConnectTimout", &H::OnSocketConnectTimout)
        .Doc("Publishes \"OnHallConectClosed\" in the next frame.")
        .Method("hallDidLoseConnect", &H::hallDidLoseConnect)
        .Doc("Publishes \"OnHallConectClosed\".")
        .Method("didReceiveMessage",
                [](H& h, uint32_t id, Bytes bytes, std::optional<int32_t> len) {
                    // Without a length the whole payload counts: 5 bytes give 5, while an explicit
                    // 3 is passed on as 3. The size has to be read in a statement of its own,
                    // before the move below, because the order in which call arguments are
                    // evaluated is not fixed and the bytes could already be gone.
                    int32_t length = len.value_or(static_cast<int32_t>(bytes.size()));
                    // The handler's return value is passed back to the script. The payload was
                    // received by value, so it can be moved on without another copy.
                    return h.didReceiveMessage(id, std::move(bytes), length);
                })
        .Doc(
            "didReceiveMessage(cmdId, payload[, length]): delivers a frame to "
            "ProxyManager.OnReceiveSocketRawData in the next frame.")
        .Property("IsLoginHallSuccess", [](H& h) { return h.IsLoginHallSuccess; })
        .Doc("A flag for the scripts; the shell never sets it.");
}

// Binds the room protocol object in the same way as the hall's, but the names do not match one for
// one: this class has DidReceiveMessage and RoomDidLoseConnect where the hall has
// didReceiveMessage and hallDidLoseConnect. A script written for one object therefore cannot
// simply be pointed at the other. The two connect methods differ in their parameters, since only
// _ConnectToRoom takes isDomain as its third argument.
void RegisterRoomProtocol(lua::State& s) {
    using R = RoomProtocol;
    s.Class<R>("RoomProtocol")
        .Doc("The scripts' side of the room connection (RoomProtocol.GetInstance()).")
        .Static("GetInstance", [] { return ProcessWide<R>(); })
        .Doc("The process-wide room protocol.")
        .Method("ConnectToRoom", &R::ConnectToRoom)
        .Doc(
            "ConnectToRoom(host, port, heartTime, outTime): closes the current room connection and opens a "
            "new one.")
        .Method("_ConnectToRoom", &R::_ConnectToRoom)
        .Doc(
            "_ConnectToRoom(host, port, isDomain, heartTime, outTime): closes the current room connection "
            "and opens a new one (host may be a domain name).")
        .Method("sendMessageToRoom", &R::sendMessageToRoom)
        .Doc("sendMessageToRoom(cmdId, payload): sends a frame to the room (nil: an empty payload).")
        .Method("CloseRoomConnect", &R::CloseRoomConnect)
        .Doc("Closes the room connection and publishes \"OnRoomConnectClosed\".")
        .Method("RoomConnectSuccess", &R::RoomConnectSuccess)
        .Doc("Publishes \"OnRoomConnected\" in the next frame.")
        .Method("OnSocketConnectTimout", &R::OnSocketConnectTimout)
        .Doc("Publishes \"OnRoomConnectClosed\" in the next frame.")
        .Method("RoomDidLoseConnect", &R::RoomDidLoseConnect)
        .Doc("Publishes \"OnRoomConnectClosed\".")
        .Method("DidReceiveMessage",
                [](R& r, uint32_t id, Bytes bytes, std::optional<int32_t> len) {
                    // Same rule as for the hall: an omitted length becomes the payload's size,
                    // taken before the bytes are moved away.
                    int32_t length = len.value_or(static_cast<int32_t>(bytes.size()));
                    return r.DidReceiveMessage(id, std::move(bytes), length);
                })
        .Doc(
            "DidReceiveMessage(cmdId, payload[, length]): delivers a frame to "
            "ProxyManager.OnReceiveSocketRawData in the next frame.");
}

}  // namespace

void RegisterNetLua(lua::State& s) {
    // A named local, so that it spans all three registrations below and ends only when the
    // function returns.
    lua::StackGuard guard(s.L(), "RegisterNetLua");
    RegisterGameCenter(s);
    RegisterHallProtocol(s);
    RegisterRoomProtocol(s);
}

}  // namespace hall
