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
    static const std::shared_ptr<T> handle(&T::GetInstance(), [](T*) {});
    return handle;
}

void RegisterGameCenter(lua::State& s) {
    using G = GameCenter;
    s.Class<G>("GameCenter")
        .Static("GetInstance", [] { return ProcessWide<G>(); })
        .Method("connectHallServer", &G::connectHallServer)
        .Method("connectRoomServer", &G::connectRoomServer)
        .Method("ConnectRoomServer", &G::ConnectRoomServer)
        .Method("CloseHallConnect", &G::CloseHallConnect)
        .Method("ClosecRoomConnect", &G::ClosecRoomConnect)
        // (id, bytes, length) first: a payload is a string, a sub command a number.
        .Method(
            "sendMessageToHall",
            [](G& g, int32_t id, const Bytes& bytes, int32_t length) {
                g.sendMessageToHall(id, bytes, length);
            },
            [](G& g, int32_t main, int32_t sub, const Bytes& bytes) {
                g.sendMessageToHall(main, sub, bytes);
            })
        .Method(
            "sendMessageToRoom",
            [](G& g, int32_t id, const Bytes& bytes, int32_t length) {
                g.sendMessageToRoom(id, bytes, length);
            },
            [](G& g, int32_t main, int32_t sub, const Bytes& bytes, int32_t length) {
                g.sendMessageToRoom(main, sub, bytes, length);
            })
        .Method("IsHallConnected", &G::IsHallConnected)
        .Method("IsRoomConnected", &G::IsRoomConnected)
        .Method("HallLastHeartTime", &G::HallLastHeartTime)
        .Method("RoomLastHeartTime", &G::RoomLastHeartTime)
        .Method("StartHeartBeat", &G::StartHeartBeat);
}

void RegisterHallProtocol(lua::State& s) {
    using H = HallProtocol;
    s.Class<H>("HallProtocol")
        .Static("GetInstance", [] { return ProcessWide<H>(); })
        .Method("sendMessageToHall", &H::sendMessageToHall)
        .Method("CloseHallConnect", &H::CloseHallConnect)
        .Method("hallConnectSuccess", &H::hallConnectSuccess)
        .Method("OnSocketConnectTimout", &H::OnSocketConnectTimout)
        .Method("hallDidLoseConnect", &H::hallDidLoseConnect)
        .Method("didReceiveMessage",
                [](H& h, uint32_t id, Bytes bytes, std::optional<int32_t> len) {
                    int32_t length = len.value_or(static_cast<int32_t>(bytes.size()));
                    return h.didReceiveMessage(id, std::move(bytes), length);
                })
        .Property("IsLoginHallSuccess", [](H& h) { return h.IsLoginHallSuccess; });
}

void RegisterRoomProtocol(lua::State& s) {
    using R = RoomProtocol;
    s.Class<R>("RoomProtocol")
        .Static("GetInstance", [] { return ProcessWide<R>(); })
        .Method("ConnectToRoom", &R::ConnectToRoom)
        .Method("_ConnectToRoom", &R::_ConnectToRoom)
        .Method("sendMessageToRoom", &R::sendMessageToRoom)
        .Method("CloseRoomConnect", &R::CloseRoomConnect)
        .Method("RoomConnectSuccess", &R::RoomConnectSuccess)
        .Method("OnSocketConnectTimout", &R::OnSocketConnectTimout)
        .Method("RoomDidLoseConnect", &R::RoomDidLoseConnect)
        .Method("DidReceiveMessage", [](R& r, uint32_t id, Bytes bytes, std::optional<int32_t> len) {
            int32_t length = len.value_or(static_cast<int32_t>(bytes.size()));
            return r.DidReceiveMessage(id, std::move(bytes), length);
        });
}

}  // namespace

void RegisterNetLua(lua::State& s) {
    lua::StackGuard guard(s.L(), "RegisterNetLua");
    RegisterGameCenter(s);
    RegisterHallProtocol(s);
    RegisterRoomProtocol(s);
}

}  // namespace hall
