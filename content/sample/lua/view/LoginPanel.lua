-- The login panel's script: the shell makes one instance table per panel object ("New") and
-- calls the life-cycle functions with it. The guest button logs in as a guest.
LoginPanel = LoginPanel or { calls = {}, clicks = 0 }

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
function LoginPanel.Start(self) note("Start") end
function LoginPanel.OnDisable(self) note("OnDisable") end
function LoginPanel.OnDestroy(self) note("OnDestroy") end

function LoginPanel.OnGuest(self, button)
    LoginPanel.clicks = LoginPanel.clicks + 1
    Util.Log("sample: guest login from " .. button.name)
end

return LoginPanel
