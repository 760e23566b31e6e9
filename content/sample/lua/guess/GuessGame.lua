-- The sample's conversation with a room server: join a room, play the guess-the-number game
-- (the server picks a number in the room's range; each guess is answered "low", "high" or
-- "win|tries"), leave. Frames and command ids as halldev's room server speaks them.
RoomClient = RoomClient or {}

RoomClient.JOIN_REQUEST = 0x010101
RoomClient.JOIN_REPLY = 0x010102
RoomClient.GUESS_REQUEST = 0x010201
RoomClient.GUESS_REPLY = 0x010202
RoomClient.LEAVE_REQUEST = 0x010301
RoomClient.LEAVE_REPLY = 0x010302

local split = require("Fields").Split

local function send(cmd, payload)
    RoomProtocol.GetInstance():sendMessageToRoom(cmd, payload)
end

-- room: {id, name, host, port}; onDone(result) is called once with
-- {joined, won, tries, guesses, error}.
function RoomClient.Start(room, user, onDone)
    RoomClient.state = "connecting"
    RoomClient.room, RoomClient.user, RoomClient.onDone = room, user, onDone
    RoomClient.result = { joined = false, won = false, guesses = 0 }
    CSFrameMessager.RegisterLuaMessageListener("OnRoomConnected", "RoomClient.OnConnected")
    CSFrameMessager.RegisterLuaMessageListener("OnRoomConnectClosed", "RoomClient.OnClosed")
    ProxyManager.On(1, RoomClient.JOIN_REPLY, RoomClient.OnJoinReply)
    ProxyManager.On(1, RoomClient.GUESS_REPLY, RoomClient.OnGuessReply)
    ProxyManager.On(1, RoomClient.LEAVE_REPLY, RoomClient.OnLeaveReply)
    GameCenter.GetInstance():connectRoomServer(room.host, room.port, 5000, 15000)
end

function RoomClient.OnConnected()
    RoomClient.state = "joining"
    send(RoomClient.JOIN_REQUEST, RoomClient.room.id .. "|" .. RoomClient.user)
end

function RoomClient.OnJoinReply(payload)
    local f = split(payload, "|")
    if f[1] ~= "ok" then
        RoomClient.Finish("the room refused the join: " .. payload)
        return
    end
    RoomClient.result.joined = true
    RoomClient.low, RoomClient.high = tonumber(f[3]) or 1, tonumber(f[4]) or 100
    Util.Log("sample: joined room " .. RoomClient.room.id .. " '" .. RoomClient.room.name .. "', guessing in "
        .. RoomClient.low .. ".." .. RoomClient.high)
    RoomClient.state = "playing"
    RoomClient.Guess()
end

-- Halves the range with every guess.
function RoomClient.Guess()
    RoomClient.guess = math.floor((RoomClient.low + RoomClient.high) / 2)
    RoomClient.result.guesses = RoomClient.result.guesses + 1
    send(RoomClient.GUESS_REQUEST, tostring(RoomClient.guess))
end

function RoomClient.OnGuessReply(payload)
    local f = split(payload, "|")
    if f[1] == "low" then
        RoomClient.low = RoomClient.guess + 1
    elseif f[1] == "high" then
        RoomClient.high = RoomClient.guess - 1
    elseif f[1] == "win" then
        RoomClient.result.won = true
        RoomClient.result.tries = tonumber(f[2])
        RoomClient.result.number = RoomClient.guess
        Util.Log("sample: guessed " .. RoomClient.guess .. " in " .. tostring(f[2]) .. " tries")
        RoomClient.state = "leaving"
        send(RoomClient.LEAVE_REQUEST, nil)
        return
    else
        RoomClient.Finish("unexpected guess reply: " .. payload)
        return
    end
    if RoomClient.low > RoomClient.high then
        RoomClient.Finish("the room's answers contradict each other")
        return
    end
    RoomClient.Guess()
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
