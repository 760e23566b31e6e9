-- The login panel's script: the shell makes one instance table per panel object ("New") and
-- calls the life-cycle functions with it. The panel fades in when it starts; the guest button
-- (which grows while pressed, by its ButtonAnimation) logs in as a guest. The panel also opens
-- the testers' console in debug runs and starts the login music.
LoginPanel = LoginPanel or { calls = {}, clicks = 0 }

-- Seconds of the fade-in.
LoginPanel.SHOW_TIME = 0.3
-- The music bundle played while the panel is up.
LoginPanel.MUSIC = "common/sound/music_login"

local function note(what)
    LoginPanel.calls[#LoginPanel.calls + 1] = what
end

function LoginPanel.New(go)
    note("New")
    return { gameObject = go }
end

function LoginPanel.Awake(self)
    note("Awake")
    local button = self.gameObject.transform:Find("BtnGuest").gameObject
    EventUtil.AddClick(button, LoginPanel.OnGuest, { self })
end

function LoginPanel.OnEnable(self) note("OnEnable") end

function LoginPanel.Start(self)
    note("Start")
    -- One console per VM: it stays in the game manager's GUI passes (a restart starts a new VM,
    -- whose panel opens a new one). Only testers' runs (--debug) show it over the panel.
    if GameDebug.IsDebug and not LoginPanel.console then LoginPanel.console = QConsole() end
    LuaHelper.GetSoundManager():PlayMusic(LoginPanel.MUSIC, 0.5, true)
    local group = self.gameObject:GetComponent("CanvasGroup")
    self.showTween = TweenUtil.ToGroupAlpha(group, 0, 1, LoginPanel.SHOW_TIME)
    TweenUtil.OnComplete(self.showTween, LoginPanel.OnShown, { self })
end

function LoginPanel.OnShown(self)
    self.shown = true
    LoginPanel.shownCount = (LoginPanel.shownCount or 0) + 1
    if Sample and Sample.OnLoginPanelShown then Sample.OnLoginPanelShown(self) end
end

function LoginPanel.OnDisable(self) note("OnDisable") end
function LoginPanel.OnDestroy(self) note("OnDestroy") end

function LoginPanel.OnGuest(self, button)
    LoginPanel.clicks = LoginPanel.clicks + 1
    Util.Log("sample: guest login from " .. button.name)
    if Sample and Sample.OnGuestLogin then Sample.OnGuestLogin() end
end

return LoginPanel
