-- Builds sproto schema binaries, laid out the way the text-schema parser lays them out, from
-- Lua tables:
--   build{ types = { {name = "Person", fields = { {name, tag, type [, array=, key=, map=, decimal=, binary=]} }} },
--          protocols = { {name, tag, request = "T", response = "T" | false (response nil)} } }
-- A field type is "integer", "boolean", "string", "double" or the name of another type.
local M = {}

local SKIP = {}
local buildin = {integer = 0, boolean = 1, string = 2, double = 3}

local function u16(n)
	return string.char(n % 256, math.floor(n / 256) % 256)
end

local function u32(n)
	n = n % 4294967296
	return string.char(n % 256, math.floor(n / 256) % 256, math.floor(n / 65536) % 256, math.floor(n / 16777216) % 256)
end

-- fields: list of {tag, value}; value is an integer, a boolean, a string (data part) or SKIP.
local function struct(fields)
	local header, data = {}, {}
	local last = -1
	for _, f in ipairs(fields) do
		local tag, v = f[1], f[2]
		local gap = tag - last - 1
		if gap > 0 then
			header[#header + 1] = u16((gap - 1) * 2 + 1)
		end
		if v == SKIP then
			header[#header + 1] = u16(1)
		else
			if type(v) == "boolean" then
				v = v and 1 or 0
			end
			if type(v) == "number" and v >= 0 and v < 0x7fff then
				header[#header + 1] = u16((v + 1) * 2)
			elseif type(v) == "number" then
				header[#header + 1] = u16(0)
				data[#data + 1] = u32(4) .. u32(v)
			else
				header[#header + 1] = u16(0)
				data[#data + 1] = u32(#v) .. v
			end
		end
		last = tag
	end
	return u16(#header) .. table.concat(header) .. table.concat(data)
end

local function array(items)
	local t = {}
	for i, s in ipairs(items) do
		t[i] = u32(#s) .. s
	end
	return table.concat(t)
end

function M.build(schema)
	local types = {}
	for i, t in ipairs(schema.types or {}) do
		types[i] = t
	end
	table.sort(types, function(a, b) return a.name < b.name end)
	local index = {}
	for i, t in ipairs(types) do
		index[t.name] = i - 1
	end
	local typebins = {}
	for i, t in ipairs(types) do
		local fieldbins = {}
		for j, f in ipairs(t.fields) do
			local name, tag, ftype = f[1], f[2], f[3]
			local entry = {{0, name}}
			if buildin[ftype] then
				entry[#entry + 1] = {1, buildin[ftype]}
				if f.decimal then
					entry[#entry + 1] = {2, f.decimal}
				elseif f.binary then
					entry[#entry + 1] = {2, 1}
				end
			else
				entry[#entry + 1] = {2, assert(index[ftype], ftype)}
			end
			entry[#entry + 1] = {3, tag}
			if f.array then
				entry[#entry + 1] = {4, true}
			end
			if f.key then
				entry[#entry + 1] = {5, f.key}
			end
			if f.map then
				entry[#entry + 1] = {6, true}
			end
			fieldbins[j] = struct(entry)
		end
		local entry = {{0, t.name}}
		if #fieldbins > 0 then
			entry[2] = {1, array(fieldbins)}
		end
		typebins[i] = struct(entry)
	end
	local protos = {}
	for i, p in ipairs(schema.protocols or {}) do
		protos[i] = p
	end
	table.sort(protos, function(a, b) return a.tag < b.tag end)
	local protobins = {}
	for i, p in ipairs(protos) do
		local entry = {{0, p.name}, {1, p.tag}}
		local req = p.request and assert(index[p.request], p.request)
		if p.response == false then
			entry[3] = {2, req or SKIP}
			entry[4] = {3, SKIP}
			entry[5] = {4, true}
		elseif p.response then
			entry[3] = {2, req or SKIP}
			entry[4] = {3, assert(index[p.response], p.response)}
		elseif req then
			entry[3] = {2, req}
		end
		protobins[i] = struct(entry)
	end
	local group = {}
	if #typebins > 0 then
		group[#group + 1] = {0, array(typebins)}
	end
	if #protobins > 0 then
		group[#group + 1] = {1, array(protobins)}
	end
	return struct(group)
end

return M
