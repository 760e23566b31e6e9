-- A hall client as a game's scripts write one: connect, log in, ask for the room list, and
-- notice when the server drops the connection. Speaks halldev's sample protocol.
HallClient = { state = "idle", rooms = {}, notes = {} }

local LOGIN_REQUEST, LOGIN_REPLY = 0x000101, 0x000102
local ROOM_LIST_REQUEST, ROOM_LIST_REPLY = 0x000201, 0x000202

local function split(text, separator)
    local fields = {}
    for field in (text .. separator):gmatch("(.-)" .. separator:gsub("%p", "%%%0")) do
        fields[#fields + 1] = field
    end
    return fields
end

local function note(text)
    HallClient.notes[#HallClient.notes + 1] = text
end

function HallClient.Start(host, port, user, password)
    HallClient.user, HallClient.password = user, password
    HallClient.state = "connecting"
    GameCenter.GetInstance():connectHallServer(host, port, false, 30000, 60000)
end

function HallClient.OnConnected()
    HallClient.state = "logging in"
    HallProtocol.GetInstance():sendMessageToHall(LOGIN_REQUEST, HallClient.user .. "|" .. HallClient.password)
end

function HallClient.OnClosed()
    note("closed while " .. HallClient.state)
    HallClient.state = "dropped"
end

local function OnLoginReply(payload)
    local fields = split(payload, "|")
    if fields[1] ~= "ok" then
        HallClient.state = "login failed: " .. tostring(fields[2])
        return
    end
    HallClient.userId = tonumber(fields[2])
    HallClient.state = "logged in"
    HallProtocol.GetInstance():sendMessageToHall(ROOM_LIST_REQUEST, nil)
end

local function OnRoomList(payload)
    for line in payload:gmatch("[^\n]+") do
        local f = split(line, "|")
        HallClient.rooms[#HallClient.rooms + 1] = { id = tonumber(f[1]), name = f[2], host = f[3], port = tonumber(f[4]) }
    end
    HallClient.state = "in the lobby"
end

local previous = ProxyManager and ProxyManager.OnReceiveSocketRawData
ProxyManager = ProxyManager or {}

function ProxyManager.OnReceiveSocketRawData(connect, cmdId, payload)
    if previous then previous(connect, cmdId, payload) end
    if connect ~= 0 then return end
    if cmdId == LOGIN_REPLY then
        OnLoginReply(payload)
    elseif cmdId == ROOM_LIST_REPLY then
        OnRoomList(payload)
    end
end

CSFrameMessager.RegisterLuaMessageListener("OnHallConnected", "HallClient.OnConnected")
CSFrameMessager.RegisterLuaMessageListener("OnHallConectClosed", "HallClient.OnClosed")
