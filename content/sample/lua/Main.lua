-- Entry of the sample hall. The shell runs this file, then calls Main().

Sample = Sample or { events = {}, frames = 0 }

local function count_frame()
    Sample.frames = Sample.frames + 1
end

function Main()
    Util.Log("sample: Main started")
    -- The looper calls these tables every frame (update), after it (late update) and at
    -- every fixed step.
    UpdateBeat:Add(count_frame)
    LateUpdateBeat:Add(function() Sample.lateFrames = (Sample.lateFrames or 0) + 1 end)
    FixedUpdateBeat:Add(function() Sample.fixedSteps = (Sample.fixedSteps or 0) + 1 end)
    CSFrameMessager.RegisterLuaMessageListener("SampleHello", "Sample.OnHello", "registered")
end

function Sample.OnHello(...)
    local parts = { ... }
    for i = 1, #parts do parts[i] = tostring(parts[i]) end
    Sample.events[#Sample.events + 1] = table.concat(parts, ",")
    Util.Log("sample: hello " .. Sample.events[#Sample.events])
end
