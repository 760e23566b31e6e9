-- The hall's side of a room: connect, join, hand the room to a child game, leave.
-- The child game plays through RoomClient.Send and ends with RoomClient.Leave or
-- RoomClient.Finish. Frames and command ids as halldev's room server speaks them.
RoomClient = RoomClient or {}

RoomClient.JOIN_REQUEST = 0x010101
RoomClient.JOIN_REPLY = 0x010102
RoomClient.LEAVE_REQUEST = 0x010301
RoomClient.LEAVE_REPLY = 0x010302

local split = require("Fields").Split

function RoomClient.Send(cmd, payload)
    RoomProtocol.GetInstance():sendMessageToRoom(cmd, payload)
end

-- room: {id, name, host, port}; game: a child game's module (Begin(result, joinFields));
-- onDone(result) is called once with {joined, game, summary, error} and what the game adds.
function RoomClient.Start(room, user, game, onDone)
    RoomClient.state = "connecting"
    RoomClient.room, RoomClient.user, RoomClient.game, RoomClient.onDone = room, user, game, onDone
    RoomClient.result = { joined = false, game = game.id }
    CSFrameMessager.RegisterLuaMessageListener("OnRoomConnected", "RoomClient.OnConnected")
    CSFrameMessager.RegisterLuaMessageListener("OnRoomConnectClosed", "RoomClient.OnClosed")
    ProxyManager.On(1, RoomClient.JOIN_REPLY, RoomClient.OnJoinReply)
    ProxyManager.On(1, RoomClient.LEAVE_REPLY, RoomClient.OnLeaveReply)
    GameCenter.GetInstance():connectRoomServer(room.host, room.port, 5000, 15000)
end

function RoomClient.OnConnected()
    RoomClient.state = "joining"
    RoomClient.Send(RoomClient.JOIN_REQUEST, RoomClient.room.id .. "|" .. RoomClient.user)
end

function RoomClient.OnJoinReply(payload)
    local f = split(payload, "|")
    if f[1] ~= "ok" then
        RoomClient.Finish("the room refused the join: " .. payload)
        return
    end
    RoomClient.result.joined = true
    Util.Log("sample: joined room " .. RoomClient.room.id .. " '" .. RoomClient.room.name .. "' to play "
        .. RoomClient.game.id)
    RoomClient.state = "playing"
    RoomClient.game.Begin(RoomClient.result, f)
end

-- The game is over: the server says goodbye and closes the room.
function RoomClient.Leave()
    RoomClient.state = "leaving"
    RoomClient.Send(RoomClient.LEAVE_REQUEST, nil)
end

function RoomClient.OnLeaveReply()
    RoomClient.state = "left"
end

-- The server closes the room after "bye"; any other close ends the game early.
function RoomClient.OnClosed()
    if RoomClient.state == "left" or RoomClient.state == "leaving" then
        RoomClient.Finish(nil)
    else
        RoomClient.Finish("the room connection closed while " .. tostring(RoomClient.state))
    end
end

function RoomClient.Finish(err)
    if RoomClient.state == "done" then return end
    RoomClient.state = "done"
    RoomClient.result.error = err
    if err then GameCenter.GetInstance():ClosecRoomConnect() end
    local onDone = RoomClient.onDone
    RoomClient.onDone = nil
    if onDone then onDone(RoomClient.result) end
end

return RoomClient
