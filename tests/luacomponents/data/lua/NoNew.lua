-- A module without "New": its functions get no instance table.
Trace = Trace or {}
NoNew = NoNew or {}

function NoNew.Awake(self) Trace[#Trace + 1] = "NoNew.Awake:" .. type(self) end
function NoNew.Start(self) Trace[#Trace + 1] = "NoNew.Start:" .. type(self) end

return NoNew
