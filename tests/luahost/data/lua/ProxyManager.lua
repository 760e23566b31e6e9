-- Receives server packets: keeps the last one.
ProxyManager = {}
function ProxyManager.OnReceiveSocketRawData(connect, cmdid, payload)
  ProxyManager.last = {connect = connect, cmdid = cmdid, payload = payload, length = #payload}
end
