-- Entry script of the tests: records what reached it.
record = record or {}
local function note(what) record[#record + 1] = what end

frames = {update = 0, late = 0, fixed = 0, dt = 0, unscaled = 0, fixedStep = 0}

function Main()
  note("Main")
  UpdateBeat:Add(function(dt, unscaled)
    frames.update = frames.update + 1
    frames.dt, frames.unscaled = dt, unscaled
  end)
  LateUpdateBeat:Add(function() frames.late = frames.late + 1 end)
  FixedUpdateBeat:Add(function(step)
    frames.fixed = frames.fixed + 1
    frames.fixedStep = step
  end)
end

note("Main.lua loaded")
