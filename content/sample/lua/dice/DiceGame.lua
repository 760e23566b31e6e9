-- Child game "dice": rounds of one die each against the room server's die; the higher total
-- wins. Each roll is answered "roll|round|rounds|mine|yours", the last also "over|outcome|
-- mine|yours". Installed on demand as the version list "diceflist".
DiceGame = DiceGame or { id = "dice" }

DiceGame.ROLL_REQUEST = 0x010501
DiceGame.ROLL_REPLY = 0x010502

local split = require("Fields").Split

function DiceGame.Begin(result, join)
    DiceGame.result = result
    result.rounds = 0
    ProxyManager.On(1, DiceGame.ROLL_REPLY, DiceGame.OnRollReply)
    DiceGame.Roll()
end

function DiceGame.Roll()
    RoomClient.Send(DiceGame.ROLL_REQUEST, nil)
end

function DiceGame.OnRollReply(payload)
    local f = split(payload, "|")
    local result = DiceGame.result
    if f[1] == "roll" then
        result.rounds = tonumber(f[2]) or result.rounds + 1
        Util.Log("sample: dice: round " .. tostring(f[2]) .. " of " .. tostring(f[3]) .. ", rolled "
            .. tostring(f[4]) .. " against " .. tostring(f[5]))
        -- The last round's reply is followed by "over".
        if result.rounds < (tonumber(f[3]) or 0) then DiceGame.Roll() end
    elseif f[1] == "over" then
        result.outcome, result.mine, result.yours = f[2], tonumber(f[3]), tonumber(f[4])
        result.summary = f[2] .. " " .. tostring(f[3]) .. " to " .. tostring(f[4]) .. " in " .. result.rounds .. " rounds"
        Util.Log("sample: dice: " .. result.summary)
        RoomClient.Leave()
    else
        RoomClient.Finish("unexpected roll reply: " .. payload)
    end
end

return DiceGame
