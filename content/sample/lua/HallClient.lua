-- The sample's conversation with the hall server: log in, ask for the rooms.
-- Frames and command ids as halldev's game servers speak them.
HallClient = HallClient or {}

HallClient.LOGIN_REQUEST = 0x000101
HallClient.LOGIN_REPLY = 0x000102
HallClient.ROOM_LIST_REQUEST = 0x000201
HallClient.ROOM_LIST_REPLY = 0x000202

local split = require("Fields").Split

function HallClient.Start(host, port, user, password)
    HallClient.state = "connecting"
    HallClient.rooms = nil
    CSFrameMessager.RegisterLuaMessageListener("OnHallConnected", "HallClient.OnConnected")
    CSFrameMessager.RegisterLuaMessageListener("OnHallConectClosed", "HallClient.OnClosed")
    ProxyManager.On(0, HallClient.LOGIN_REPLY, HallClient.OnLoginReply)
    ProxyManager.On(0, HallClient.ROOM_LIST_REPLY, HallClient.OnRoomList)
    HallClient.user, HallClient.password = user, password
    GameCenter.GetInstance():connectHallServer(host, port, false, 5000, 15000)
end

function HallClient.OnConnected()
    HallClient.state = "connected"
    HallProtocol.GetInstance():sendMessageToHall(HallClient.LOGIN_REQUEST, HallClient.user .. "|" .. HallClient.password)
end

function HallClient.OnLoginReply(payload)
    local fields = split(payload, "|")
    if fields[1] ~= "ok" then
        HallClient.state = "login failed"
        if HallClient.onLoginFailed then HallClient.onLoginFailed(fields[2] or payload) end
        return
    end
    HallClient.state = "logged in"
    HallClient.userId = tonumber(fields[2])
    Util.Log("sample: logged in to the hall as " .. tostring(fields[3]) .. " (user " .. tostring(fields[2]) .. ")")
    HallProtocol.GetInstance():sendMessageToHall(HallClient.ROOM_LIST_REQUEST, nil)
end

function HallClient.OnRoomList(payload)
    local rooms = {}
    for line in string.gmatch(payload, "([^\n]+)") do
        local f = split(line, "|")
        rooms[#rooms + 1] = { id = tonumber(f[1]), name = f[2], host = f[3], port = tonumber(f[4]) }
    end
    HallClient.rooms = rooms
    HallClient.state = "rooms"
    Util.Log("sample: " .. #rooms .. " rooms")
    if HallClient.onRooms then HallClient.onRooms(rooms) end
end

function HallClient.OnClosed()
    HallClient.closedEvents = (HallClient.closedEvents or 0) + 1
    HallClient.state = "closed"
    if HallClient.onClosed then HallClient.onClosed() end
end

return HallClient
