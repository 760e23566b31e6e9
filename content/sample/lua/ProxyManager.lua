-- Every frame a server sends reaches the scripts here: connection 0 is the hall, 1 the room.
ProxyManager = ProxyManager or { handlers = { [0] = {}, [1] = {} }, received = 0 }

-- handler(payload, cmdId) for one command id of one connection.
function ProxyManager.On(connection, cmdId, handler)
    ProxyManager.handlers[connection][cmdId] = handler
end

function ProxyManager.OnReceiveSocketRawData(connection, cmdId, payload)
    ProxyManager.received = ProxyManager.received + 1
    local handler = ProxyManager.handlers[connection] and ProxyManager.handlers[connection][cmdId]
    if handler then
        handler(payload, cmdId)
    end
end

return ProxyManager
