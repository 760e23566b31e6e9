#pragma once

#include <cstdint>

// The small protocol that the sample scripts speak with halldev's game servers. Payloads are
// UTF-8 text; fields are separated by "|" and records by "\n". docs/sample-protocol.md
// describes each exchange.
namespace hall::dev::protocol {

// Keep-alive ids the shell sends (and the servers echo back).
inline constexpr uint32_t kHallKeepAlive = 0x000000;
inline constexpr uint32_t kRoomKeepAlive = 0x010000;

// Hall server.
inline constexpr uint32_t kLoginRequest = 0x000101;     // "user|password"
inline constexpr uint32_t kLoginReply = 0x000102;       // "ok|userId|user" or "fail|reason"
inline constexpr uint32_t kRoomListRequest = 0x000201;  // empty
inline constexpr uint32_t kRoomListReply = 0x000202;    // "roomId|name|host|port\n" per room
inline constexpr uint32_t kEchoRequest = 0x000301;      // any bytes
inline constexpr uint32_t kEchoReply = 0x000302;        // the same bytes
inline constexpr uint32_t kFaultRequest = 0x00FFF0;     // "mode" or "mode:N": this connection's fault mode
inline constexpr uint32_t kFaultReply = 0x00FFF1;       // "ok|mode" or "fail|reason"

// Room server: a tiny guess-the-number game.
inline constexpr uint32_t kJoinRoomRequest = 0x010101;   // "roomId|user"
inline constexpr uint32_t kJoinRoomReply = 0x010102;     // "ok|roomId|low|high" or "fail|reason"
inline constexpr uint32_t kGuessRequest = 0x010201;      // "number"
inline constexpr uint32_t kGuessReply = 0x010202;        // "low" | "high" | "win|tries"
inline constexpr uint32_t kLeaveRoomRequest = 0x010301;  // empty: the server says goodbye and closes
inline constexpr uint32_t kLeaveRoomReply = 0x010302;    // "bye"
// The dice game in the same rooms: three rounds, the player's die against the server's; the
// last round's reply is followed by the outcome ("win", "lose" or "draw") and the totals.
inline constexpr uint32_t kRollRequest = 0x010501;  // empty
inline constexpr uint32_t kRollReply =
    0x010502;  // "roll|round|rounds|mine|yours", then "over|win|mine|yours"
inline constexpr uint32_t kRoomEchoRequest = 0x010401;
inline constexpr uint32_t kRoomEchoReply = 0x010402;
inline constexpr uint32_t kRoomFaultRequest = 0x01FFF0;
inline constexpr uint32_t kRoomFaultReply = 0x01FFF1;

}  // namespace hall::dev::protocol
