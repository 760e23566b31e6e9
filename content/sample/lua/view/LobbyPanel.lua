-- The lobby panel's script: one button per game of the lobby (its title and whether it is
-- installed), the install bar and its text. Lobby.lua fills it; a click chooses the game.
LobbyPanel = LobbyPanel or {}

function LobbyPanel.New(go)
    return { gameObject = go }
end

function LobbyPanel.Awake(self)
    local root = self.gameObject.transform
    self.buttons = {}
    for i, game in ipairs(Lobby.games) do
        local node = root:Find("Game" .. i)
        if node then
            self.buttons[game.id] = node:Find("Label").gameObject:GetComponent("Text")
            EventUtil.AddClick(node.gameObject, LobbyPanel.OnGame, { self, game.id })
        end
    end
    self.bar = root:Find("InstallBar").gameObject:GetComponent("Slider")
    self.text = root:Find("InstallText").gameObject:GetComponent("Text")
    Lobby.panel = self
    Util.Log("sample: lobby: panel open with " .. #Lobby.games .. " games")
    Lobby.Refresh()
end

function LobbyPanel.OnDestroy(self)
    if Lobby.panel == self then Lobby.panel = nil end
end

function LobbyPanel.OnGame(self, id, button)
    Util.Log("sample: lobby: " .. id .. " chosen on the panel (" .. button.name .. ")")
    if Sample and Sample.OnChooseGame then Sample.OnChooseGame(id) end
end

return LobbyPanel
