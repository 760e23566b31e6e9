-- Writes down, in order, what the shell hands to the scripts about the server connections:
-- the message hub's connection events and every frame given to the receive function.
NetLog = { events = {}, frames = {} }

local function note(text)
    NetLog.events[#NetLog.events + 1] = text
end

ProxyManager = {}

function ProxyManager.OnReceiveSocketRawData(connect, cmdId, payload)
    NetLog.frames[#NetLog.frames + 1] = { connect = connect, cmd = cmdId, payload = payload }
    note(string.format("frame %d %06X", connect, cmdId))
end

NetEvents = {}
for _, name in ipairs({ "OnHallConnected", "OnHallConectClosed", "OnRoomConnected", "OnRoomConnectClosed" }) do
    NetEvents[name] = function(...)
        -- The shell publishes these without arguments.
        note(select("#", ...) == 0 and name or name .. " with arguments")
    end
    CSFrameMessager.RegisterLuaMessageListener(name, "NetEvents." .. name)
end

function NetLog.Text()
    return table.concat(NetLog.events, ";")
end

function NetLog.Count(text)
    local n = 0
    for _, e in ipairs(NetLog.events) do
        if e == text then n = n + 1 end
    end
    return n
end

function NetLog.Payload(i)
    return NetLog.frames[i] and NetLog.frames[i].payload
end
