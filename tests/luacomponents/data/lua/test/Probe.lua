-- Records every call the shell makes into this module: "Function:instance".
Trace = Trace or {}
Probe = Probe or { made = 0 }

local function note(fn, self)
    Trace[#Trace + 1] = fn .. ":" .. (self and tostring(self.id) or "none")
end

function Probe.New(go)
    Probe.made = Probe.made + 1
    Trace[#Trace + 1] = "New:" .. go.name
    return { id = Probe.made, gameObject = go }
end

function Probe.Awake(self) note("Awake", self) end
function Probe.OnEnable(self) note("OnEnable", self) end
function Probe.Start(self) note("Start", self) end
function Probe.OnDisable(self) note("OnDisable", self) end
function Probe.OnDestroy(self) note("OnDestroy", self) end

-- Handlers of UI events bound through the component: every argument as text.
function Probe.OnEvent(...)
    local parts = {}
    for i = 1, select('#', ...) do
        local v = select(i, ...)
        if type(v) == 'table' and v.id then v = 'instance' .. v.id end
        if type(v) == 'userdata' then v = v.name end
        parts[#parts + 1] = tostring(v)
    end
    Trace[#Trace + 1] = "Event:" .. table.concat(parts, "|")
end

return Probe
