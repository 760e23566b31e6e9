-- The sample hall's session once the scripts are current: the login panel, a guest login on
-- the hall server, the room list, the lobby, then the games of the setting "HallGames"
-- (comma-separated lobby ids, default "guess") one after the other in the first room, each
-- installed first when it is not, then the end of the run. A game whose install fails is
-- skipped; the run fails when no game was played. With "HallGames" empty the session waits
-- in the lobby for the player's choice on its panel.
-- The hall server comes from the setting "HallServer" ("host:port"); without it the sample
-- stays at its login scene. The player's name and password are the settings "HallUser" and
-- "HallPassword" (default "guest" for both).
-- With the setting "AutoLogin" ("1" or "true") the session presses the guest button itself once
-- the panel is shown; otherwise it waits for the player to press it.
-- A session that has not ended after "SessionSeconds" (default 30) seconds of game time
-- ends with an error (counted from the login when a player presses the button: the panel may
-- wait for them as long as they like).
SampleSession = SampleSession or {}

local function log(text) Util.Log("sample: " .. text) end

local function parseAddress(text)
    local host, port = string.match(text, "^%[?([^%]]+)%]?:(%d+)$")
    port = tonumber(port)
    if not host or not port or port < 1 or port > 65535 then return nil end
    return host, port
end

local function autoLogin()
    local value = string.lower(PlayerPrefs.GetString("AutoLogin", ""))
    return value == "1" or value == "true"
end

-- The watchdog: the run never hangs on a silent server.
local function startWatchdog()
    if SampleSession.watchdog then return end
    local limit = tonumber(PlayerPrefs.GetString("SessionSeconds", "30")) or 30
    SampleSession.watchdog = coroutine.start(function()
        coroutine.wait(limit)
        SampleSession.watchdog = nil
        SampleSession.Finish("the session did not end within " .. limit .. " s (at: " .. SampleSession.state .. ")")
    end)
end

function SampleSession.Start()
    SampleSession.result = nil
    SampleSession.steps = {}
    log("scripts version " .. tostring(SampleVersion.version) .. " (" .. SampleVersion.text .. ")")
    local address = PlayerPrefs.GetString("HallServer", "")
    if address == "" then
        log("no hall server configured (setting HallServer=HOST:PORT); staying at the login scene")
        return
    end
    local host, port = parseAddress(address)
    if not host then
        log("the setting HallServer is not HOST:PORT: " .. address)
        SampleSession.Finish("bad HallServer setting")
        return
    end
    SampleSession.host, SampleSession.port = host, port
    SampleSession.user = PlayerPrefs.GetString("HallUser", "guest")
    -- The password is a setting too (the guest account's is "guest"); it is never logged.
    SampleSession.password = PlayerPrefs.GetString("HallPassword", "guest")
    SampleSession.state = "login panel"
    SampleSession.autoLogin = autoLogin()
    if SampleSession.autoLogin then
        startWatchdog()
    else
        log("the player presses the guest button (setting AutoLogin=1 presses it)")
    end

    -- The shell loads the login scene right after init.Init: the panel goes on its canvas.
    coroutine.start(function()
        local scenes = LuaHelper.GetSceneManager()
        while not (scenes:CurSceneName() == "login/scene/login" and GameObject.Find("Canvas/Background")) do
            coroutine.step()
        end
        SampleSession.OpenLoginPanel()
    end)
end

function SampleSession.OpenLoginPanel()
    -- The panel calls Sample.OnLoginPanelShown when its show animation ends.
    LuaHelper.GetPanelManager():CreatePanel("LoginPanel", false, function(panel, view)
        SampleSession.panel = view
    end)
end

-- Hooks the login panel calls.
Sample = Sample or {}
function Sample.OnLoginPanelShown(view)
    if SampleSession.state ~= "login panel" then return end
    if SampleSession.autoLogin then
        SampleSession.PressGuest()
    else
        log("the login panel is shown; waiting for the guest button")
    end
end
function Sample.OnGuestLogin()
    SampleSession.Login()
end

-- Presses and releases the guest button as a player's touch would; the panel's click
-- handler calls Sample.OnGuestLogin.
function SampleSession.PressGuest()
    SampleSession.state = "pressing the guest button"
    local button = GameObject.Find("Canvas/loginpanel/BtnGuest")
    if not button then
        SampleSession.Finish("the login panel has no guest button")
        return
    end
    coroutine.start(function()
        EventSystem.PointerDownOn(button)
        coroutine.wait(0.15)
        EventSystem.PointerUpOn(button)
    end)
end

function SampleSession.Login()
    -- A player may press the button before the session does.
    if SampleSession.state ~= "login panel" and SampleSession.state ~= "pressing the guest button" then return end
    SampleSession.state = "logging in"
    startWatchdog()
    log("connecting to the hall at " .. SampleSession.host .. ":" .. SampleSession.port .. " as " .. SampleSession.user)
    HallClient.onRooms = SampleSession.OnRooms
    HallClient.onLoginFailed = function(reason) SampleSession.Finish("login refused: " .. reason) end
    HallClient.onClosed = SampleSession.OnHallClosed
    HallClient.Start(SampleSession.host, SampleSession.port, SampleSession.user, SampleSession.password)
    -- A refused connection raises no event: the hall slot just reads -1 (down). A connect
    -- that is still down after a few seconds failed.
    coroutine.start(function()
        coroutine.wait(3)
        if HallClient.state == "connecting" and GameCenter.GetInstance():IsHallConnected() == -1 then
            SampleSession.Finish("the hall at " .. SampleSession.host .. ":" .. SampleSession.port .. " refused the connection")
        end
    end)
end

function SampleSession.OnRooms(rooms)
    if SampleSession.state ~= "logging in" then return end
    for _, room in ipairs(rooms) do
        log("room " .. room.id .. " '" .. room.name .. "' at " .. room.host .. ":" .. room.port)
    end
    SampleSession.rooms = rooms
    if not rooms[1] then
        SampleSession.Finish("the hall lists no rooms")
        return
    end
    SampleSession.choices = {}
    for id in string.gmatch(PlayerPrefs.GetString("HallGames", "guess"), "[^,%s]+") do
        SampleSession.choices[#SampleSession.choices + 1] = id
    end
    SampleSession.played, SampleSession.failed = {}, {}
    SampleSession.byPlayer = #SampleSession.choices == 0
    Lobby.Show()
    SampleSession.NextGame()
end

-- A click on a game of the lobby panel: the player's choice while the session waits in the
-- lobby, or the session's own press.
function Sample.OnChooseGame(id)
    if SampleSession.state == "in the lobby" or SampleSession.state == "pressing " .. id then
        SampleSession.Play(id)
    end
end

-- Chooses the next game in the lobby as a player would: a press of its button on the lobby
-- panel (directly when the game has no button or the panel did not open).
function SampleSession.NextGame()
    local id = table.remove(SampleSession.choices, 1)
    if not id then
        if SampleSession.byPlayer then
            SampleSession.state = "in the lobby"
            log("waiting in the lobby for the player's choice")
            return
        end
        if #SampleSession.played == 0 then
            SampleSession.Finish("no game was played (" .. table.concat(SampleSession.failed, "; ") .. ")")
            return
        end
        SampleSession.state = "leaving the hall"
        GameCenter.GetInstance():CloseHallConnect()
        return
    end
    SampleSession.state = "pressing " .. id
    coroutine.start(function()
        -- The panel loads from its bundle in a few frames.
        for _ = 1, 120 do
            if Lobby.panel then break end
            coroutine.step()
        end
        local button
        for i, game in ipairs(Lobby.games) do
            if game.id == id then button = GameObject.Find("Canvas/lobbypanel/Game" .. i) end
        end
        if not (Lobby.panel and button) then
            SampleSession.Play(id)
            return
        end
        EventSystem.PointerDownOn(button)
        coroutine.wait(0.15)
        EventSystem.PointerUpOn(button)
    end)
end

-- The lobby installs the game when needed, then the game plays in the first room.
function SampleSession.Play(id)
    SampleSession.state = "choosing " .. id
    Lobby.Choose(id, function(game, err)
        if not game then
            log("cannot play " .. id .. ": " .. err)
            SampleSession.failed[#SampleSession.failed + 1] = err
            SampleSession.NextGame()
            return
        end
        local room = SampleSession.rooms[1]
        SampleSession.state = "playing " .. id .. " in room " .. room.id
        RoomClient.Start(room, SampleSession.user, game, SampleSession.OnGameOver)
    end)
end

function SampleSession.OnGameOver(result)
    SampleSession.game = result
    if result.error then
        SampleSession.Finish(result.error)
        return
    end
    SampleSession.played[#SampleSession.played + 1] = result.game .. " " .. tostring(result.summary)
    SampleSession.NextGame()
end

function SampleSession.OnHallClosed()
    if SampleSession.state == "leaving the hall" then
        SampleSession.Finish(nil)
    elseif SampleSession.result == nil and SampleSession.state ~= nil then
        SampleSession.Finish("the hall connection closed while " .. SampleSession.state)
    end
end

-- Ends the run: one summary line, and the exit code (0 after a whole session).
function SampleSession.Finish(err)
    if SampleSession.result ~= nil then return end
    SampleSession.result = err or "ok"
    SampleSession.state = "done"
    if SampleSession.watchdog then
        coroutine.stop(SampleSession.watchdog)
        SampleSession.watchdog = nil
    end
    if err then
        Util.LogError("sample: session failed: " .. err)
    else
        local installed = #Lobby.installed > 0 and table.concat(Lobby.installed, ", ") or "nothing"
        log("summary: logged in as " .. SampleSession.user .. " (user " .. tostring(HallClient.userId) .. "), "
            .. #(SampleSession.rooms or {}) .. " rooms, played room " .. tostring(RoomClient.room and RoomClient.room.id)
            .. ": " .. table.concat(SampleSession.played or {}, ", ") .. "; installed " .. installed .. ", "
            .. ProxyManager.received .. " frames received, scripts version " .. tostring(SampleVersion.version))
    end
    GameCenter.GetInstance():ClosecRoomConnect()
    GameCenter.GetInstance():CloseHallConnect()
    Application.Quit(err and 1 or 0)
end

return SampleSession
