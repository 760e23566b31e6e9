-- Native answers and application state changes arrive here, one function per message.
LuaNativePlatform = LuaNativePlatform or { log = {} }

local function note(what)
    LuaNativePlatform.log[#LuaNativePlatform.log + 1] = what
    Util.Log("sample: native " .. what)
end

function LuaNativePlatform.OnApplicationFocus(focus) note("focus " .. tostring(focus)) end
function LuaNativePlatform.OnApplicationPause(paused) note("pause " .. tostring(paused)) end
function LuaNativePlatform.OnApplicationQuit() note("quit") end

return LuaNativePlatform
