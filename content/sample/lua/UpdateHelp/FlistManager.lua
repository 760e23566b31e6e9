-- Version lists of the sample. A list is a text file:
--   version=<integer>
--   baseurl=<URL the files are fetched from, ending in "/">
--   <path>|<md5>|<size>      one line per file, path relative to the data directory
-- "<name>.txt" in the data directory is the current list, "Last<name>.txt" the pending one.
FlistManager = FlistManager or {}

local function read_list(path)
    local f = io.open(path, "rb")
    if not f then return nil end
    local list = { version = nil, baseurl = "", files = {}, byPath = {} }
    for line in f:lines() do
        line = line:gsub("\r$", "")
        local key, value = line:match("^(%w+)=(.*)$")
        if key == "version" then
            list.version = tonumber(value)
        elseif key == "baseurl" then
            list.baseurl = value
        elseif line ~= "" then
            local p, md5, size = line:match("^([^|]+)|(%x+)|(%d+)$")
            if p then
                local entry = { path = p, md5 = md5:lower(), size = size }
                list.files[#list.files + 1] = entry
                list.byPath[p] = entry
            end
        end
    end
    f:close()
    if not list.version then return nil end
    return list
end

local function current(name, dataDir) return read_list(dataDir .. name .. ".txt") end
local function pending(name, dataDir) return read_list(dataDir .. "Last" .. name .. ".txt") end

-- The files of `new` that `old` does not hold with the same MD5.
local function changed(old, new)
    local paths, md5s, sizes = {}, {}, {}
    for _, e in ipairs(new.files) do
        local before = old and old.byPath[e.path]
        if not before or before.md5 ~= e.md5 then
            paths[#paths + 1] = e.path
            md5s[#md5s + 1] = e.md5
            sizes[#sizes + 1] = e.size
        end
    end
    return paths, md5s, sizes
end

function FlistManager.GetVersion(name, dataDir)
    local list = current(name, dataDir)
    if not list then return end
    return list.version
end

function FlistManager.CheckVersion(name, expected, dataDir)
    local list = pending(name, dataDir)
    return list ~= nil and list.version == tonumber(expected)
end

function FlistManager.GetNewFlist(name, expected, dataDir)
    local new = pending(name, dataDir)
    if not new or new.version ~= tonumber(expected) then return false, {}, {}, "", {} end
    local paths, md5s, sizes = changed(current(name, dataDir), new)
    return true, paths, md5s, new.baseurl, sizes
end

function FlistManager.GetInstallFlist(name, dataDir)
    local new = pending(name, dataDir)
    if not new then return false, {}, {}, "", {}, 0 end
    local paths, md5s, sizes = changed(current(name, dataDir), new)
    return true, paths, md5s, new.baseurl, sizes, new.version
end

return FlistManager
