-- The hall's lobby: the child games it offers, each installed on demand from its own version
-- list. Choosing a game that is not installed asks the game manager to install it and follows
-- the hub's Install_ messages; an installed game starts at once.
Lobby = Lobby or { installed = {} }

Lobby.games = {
    { id = "guess", title = "Guess the number", list = "guessflist", module = "guess.GuessGame" },
    { id = "dice", title = "Dice duel", list = "diceflist", module = "dice.DiceGame" },
}

local function log(text) Util.Log("sample: lobby: " .. text) end

function Lobby.Find(id)
    for _, game in ipairs(Lobby.games) do
        if game.id == id then return game end
    end
    return nil
end

-- A development run (hallshell --dev) runs the source tree, which holds every game's scripts.
function Lobby.IsInstalled(game)
    return Const.DebugMode or Const.isHasFlist(game.list)
end

-- Lists the games with what is installed, in the log and on the lobby panel.
function Lobby.Show()
    for _, game in ipairs(Lobby.games) do
        log(game.id .. " '" .. game.title .. "' " .. (Lobby.IsInstalled(game) and "installed" or "not installed"))
    end
    LuaHelper.GetPanelManager():CreatePanel("LobbyPanel", false, function(panel, view) end)
end

-- The panel's buttons and install line, when the panel is there.
function Lobby.Refresh(status, fraction)
    local panel = Lobby.panel
    if not panel then return end
    for _, game in ipairs(Lobby.games) do
        local label = panel.buttons[game.id]
        if label then label.text = game.title .. (Lobby.IsInstalled(game) and "" or " (install)") end
    end
    if status then panel.text.text = status end
    if fraction then panel.bar.value = fraction end
end

-- onReady(module) once the game's scripts can run, or onReady(nil, error).
-- One choice at a time: the installer refuses a second install while one runs.
function Lobby.Choose(id, onReady)
    local game = Lobby.Find(id)
    if not game then
        onReady(nil, "the lobby has no game '" .. tostring(id) .. "'")
        return
    end
    if Lobby.pending then
        onReady(nil, "still installing " .. Lobby.pending.game.id)
        return
    end
    if Lobby.IsInstalled(game) then
        log(game.id .. " is installed, starting it")
        Lobby.Run(game, onReady)
        return
    end
    if not Lobby.listening then
        Lobby.listening = true
        CSFrameMessager.RegisterLuaMessageListener("Install_Start", "Lobby.OnInstallStart")
        CSFrameMessager.RegisterLuaMessageListener("Install_Progress", "Lobby.OnInstallProgress")
        CSFrameMessager.RegisterLuaMessageListener("Install_Success", "Lobby.OnInstallSuccess")
        CSFrameMessager.RegisterLuaMessageListener("Install_Fail", "Lobby.OnInstallFail")
    end
    Lobby.pending = { game = game, onReady = onReady, fraction = 0 }
    log("installing " .. game.id .. " (version list " .. game.list .. ")")
    LuaHelper.GetGameManager():OnInstallChildGame(game.list)
end

function Lobby.Run(game, onReady)
    local ok, module = pcall(require, game.module)
    if not ok or type(module) ~= "table" or type(module.Begin) ~= "function" then
        onReady(nil, game.id .. "'s scripts did not load: " .. tostring(module))
        return
    end
    onReady(module)
end

function Lobby.OnInstallStart(size)
    if not Lobby.pending then return end
    Lobby.pending.size = size
    log("Install_Start " .. Lobby.pending.game.id .. ", " .. tostring(size))
    Lobby.Refresh("Installing " .. Lobby.pending.game.title .. ": 0B of " .. tostring(size), 0)
end

-- The bar's value and the size text; a player sees both, the log keeps them.
function Lobby.OnInstallProgress(fraction, done)
    local pending = Lobby.pending
    if not pending then return end
    pending.fraction, pending.done = fraction, done
    log(string.format("Install_Progress %s %.3f %s of %s", pending.game.id, fraction, tostring(done),
        tostring(pending.size)))
    Lobby.Refresh("Installing " .. pending.game.title .. ": " .. tostring(done) .. " of " .. tostring(pending.size),
        fraction)
end

function Lobby.OnInstallSuccess()
    local pending = Lobby.pending
    if not pending then return end
    Lobby.pending = nil
    Lobby.installed[#Lobby.installed + 1] = pending.game.id .. " (" .. tostring(pending.size) .. ")"
    log("Install_Success " .. pending.game.id)
    Lobby.Refresh(pending.game.title .. " installed", 1)
    Lobby.Run(pending.game, pending.onReady)
end

function Lobby.OnInstallFail(errorType)
    local pending = Lobby.pending
    if not pending then return end
    Lobby.pending = nil
    Util.LogError("sample: lobby: Install_Fail " .. pending.game.id .. " (error " .. tostring(errorType) .. ")")
    Lobby.Refresh(pending.game.title .. " could not be installed (error " .. tostring(errorType) .. ")", 0)
    -- The player's next choice comes after the installer has left the failed step.
    coroutine.start(function()
        coroutine.step()
        pending.onReady(nil, "the install of " .. pending.game.id .. " failed (error " .. tostring(errorType) .. ")")
    end)
end

return Lobby
