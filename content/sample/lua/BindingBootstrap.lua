-- The binding's bootstrap, run by the Lua manager when the VM starts (before "Main").
-- It creates the per-frame event tables that the shell's looper calls:
--   UpdateBeat(deltaTime, unscaledDeltaTime)   every frame
--   LateUpdateBeat()                           after every frame's updates
--   FixedUpdateBeat(fixedDeltaTime)            at every fixed step
-- Scripts subscribe with Beat:Add(func[, obj]) and leave with Beat:Remove(func[, obj]);
-- func is called as func(obj, ...) when obj is given, else as func(...).
-- Handlers added or removed during a call take effect from the next call.

local Event = {}
Event.__index = Event

function Event.New(name)
  return setmetatable({name = name, handlers = {}}, Event)
end

local function find(handlers, func, obj)
  for i, h in ipairs(handlers) do
    if h.func == func and h.obj == obj then return i end
  end
end

function Event:Add(func, obj)
  assert(type(func) == "function", "Event:Add expects a function")
  if not find(self.handlers, func, obj) then
    local copy = {unpack(self.handlers)}
    copy[#copy + 1] = {func = func, obj = obj}
    self.handlers = copy
  end
end

function Event:Remove(func, obj)
  local i = find(self.handlers, func, obj)
  if i then
    local copy = {unpack(self.handlers)}
    table.remove(copy, i)
    self.handlers = copy
  end
end

function Event:Count()
  return #self.handlers
end

function Event:Clear()
  self.handlers = {}
end

-- Calls every handler in the order added; an error ends the call and is an error of the frame.
function Event:__call(...)
  local handlers = self.handlers
  for i = 1, #handlers do
    local h = handlers[i]
    if h.obj ~= nil then h.func(h.obj, ...) else h.func(...) end
  end
end

_G.Event = Event
UpdateBeat = Event.New("Update")
LateUpdateBeat = Event.New("LateUpdate")
FixedUpdateBeat = Event.New("FixedUpdate")
