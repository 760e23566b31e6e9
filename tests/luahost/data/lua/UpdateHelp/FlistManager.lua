-- The version-list module the shell calls by name (only its presence matters here).
record = record or {}
record[#record + 1] = "FlistManager.lua loaded"
FlistManager = {}
function FlistManager.GetVersion() return "1.0" end
