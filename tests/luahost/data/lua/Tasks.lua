-- Frame-stepped tasks: one waits seconds, one waits frames.
taskLog = {}
function StartTasks()
  coroutine.start(function(label)
    taskLog[#taskLog + 1] = label .. " start"
    coroutine.wait(0.5)
    taskLog[#taskLog + 1] = label .. " after 0.5s"
    coroutine.wait(0.5)
    taskLog[#taskLog + 1] = label .. " after 1.0s"
  end, "seconds")
  framesTask = coroutine.start(function()
    for i = 1, 3 do
      coroutine.step()
      taskLog[#taskLog + 1] = "frame " .. i
    end
  end)
  coroutine.start(function()
    coroutine.step(2)
    error("task failed")
  end)
end
