-- Child game "guess": guess-the-number in a room of halldev's room server. The server picks a
-- number in the range the join reply gives; each guess is answered "low", "high" or
-- "win|tries". Installed on demand as the version list "guessflist".
GuessGame = GuessGame or { id = "guess" }

GuessGame.GUESS_REQUEST = 0x010201
GuessGame.GUESS_REPLY = 0x010202

local split = require("Fields").Split

-- result: the room's result table; join: the join reply's fields ("ok|roomId|low|high").
function GuessGame.Begin(result, join)
    GuessGame.result = result
    result.won, result.guesses = false, 0
    GuessGame.low, GuessGame.high = tonumber(join[3]) or 1, tonumber(join[4]) or 100
    Util.Log("sample: guess: guessing in " .. GuessGame.low .. ".." .. GuessGame.high)
    ProxyManager.On(1, GuessGame.GUESS_REPLY, GuessGame.OnGuessReply)
    GuessGame.Guess()
end

-- Halves the range with every guess.
function GuessGame.Guess()
    GuessGame.guess = math.floor((GuessGame.low + GuessGame.high) / 2)
    GuessGame.result.guesses = GuessGame.result.guesses + 1
    RoomClient.Send(GuessGame.GUESS_REQUEST, tostring(GuessGame.guess))
end

function GuessGame.OnGuessReply(payload)
    local f = split(payload, "|")
    if f[1] == "low" then
        GuessGame.low = GuessGame.guess + 1
    elseif f[1] == "high" then
        GuessGame.high = GuessGame.guess - 1
    elseif f[1] == "win" then
        local result = GuessGame.result
        result.won, result.tries, result.number = true, tonumber(f[2]), GuessGame.guess
        result.summary = "won in " .. tostring(result.tries) .. " tries"
        Util.Log("sample: guessed " .. GuessGame.guess .. " in " .. tostring(f[2]) .. " tries")
        RoomClient.Leave()
        return
    else
        RoomClient.Finish("unexpected guess reply: " .. payload)
        return
    end
    if GuessGame.low > GuessGame.high then
        RoomClient.Finish("the room's answers contradict each other")
        return
    end
    GuessGame.Guess()
end

return GuessGame
