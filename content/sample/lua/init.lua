-- Called by the shell after "declare": the environment first, then the start of the game.
init = init or {}

function init.InitEnv(engineVersion, a, b, c, d)
    init.env = { engineVersion = engineVersion, flags = { a, b, c, d } }
    Util.Log("sample: InitEnv " .. tostring(engineVersion))
end

function init.Init()
    init.started = true
    Util.Log("sample: Init")
    SampleSession.Start()
end

return init
