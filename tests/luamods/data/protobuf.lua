-- A test-side Lua wrapper over protobuf.c, written the way game content drives it: the
-- module table is the global "protobuf" that protobuf.c created, objects are light
-- userdata, sub-messages are expanded lazily.
local c = require "protobuf.c"
local setmetatable, getmetatable, rawget, rawset = setmetatable, getmetatable, rawget, rawset
local pairs, ipairs, type, assert, error, tostring = pairs, ipairs, type, assert, error, tostring
local string, table = string, table

module "protobuf"

local P = c._env_new()
local GC = c._gc(P)

local function field_type(msg, key)
	return c._env_type(P, msg, key)
end

-- writers by type code
local encode_cache = {}
local encode_message

local writers = {
	[1] = function(w, k, v) c._wmessage_integer(w, k, v) end,
	[2] = function(w, k, v) c._wmessage_real(w, k, v) end,
	[3] = function(w, k, v) c._wmessage_integer(w, k, v and 1 or 0) end,
	[4] = function(w, k, v) c._wmessage_string(w, k, v) end,
	[5] = function(w, k, v) c._wmessage_string(w, k, v) end,
	[7] = function(w, k, v) c._wmessage_int64(w, k, v) end,
	[8] = function(w, k, v) c._wmessage_int32(w, k, v) end,
	[9] = function(w, k, v) c._wmessage_string(w, k, v) end,
	[10] = function(w, k, v) c._wmessage_int52(w, k, v) end,
	[11] = function(w, k, v) c._wmessage_uint52(w, k, v) end,
}

local function field_writer(msg, key)
	local code, tname = field_type(msg, key)
	assert(code ~= 0, key)
	if code == 6 then
		return function(w, k, v) encode_message(c._wmessage_message(w, k), tname, v) end
	elseif code == 6 + 128 then
		return function(w, k, v)
			for _, e in ipairs(v) do encode_message(c._wmessage_message(w, k), tname, e) end
		end
	elseif code > 128 then
		local one = writers[code - 128]
		return function(w, k, v)
			for _, e in ipairs(v) do one(w, k, e) end
		end
	end
	return writers[code]
end

function encode_message(w, msg, t)
	local cache = encode_cache[msg]
	if not cache then
		cache = {}
		encode_cache[msg] = cache
	end
	for k, v in pairs(t) do
		local f = cache[k]
		if not f then
			f = field_writer(msg, k)
			cache[k] = f
		end
		f(w, k, v)
	end
end

function encode(message, t, func, ...)
	local w = c._wmessage_new(P, message)
	assert(w ~= nil and w ~= c._wmessage_new, message)
	encode_message(w, message, t)
	if func then
		local ptr, len = c._wmessage_buffer(w)
		local r = func(ptr, len, ...)
		c._wmessage_delete(w)
		return r
	end
	local s = c._wmessage_buffer_string(w)
	c._wmessage_delete(w)
	return s
end

-- Decoding: sub-messages arrive as {typename, bytes} and expand on first use.
local lazy_meta = {}
local default_cache = {}
local decode_message

local function expand(t)
	local typename, bytes = rawget(t, 1), rawget(t, 2)
	t[1], t[2] = nil, nil
	local ok = c._decode(P, decode_message, t, typename, bytes)
	assert(ok, typename)
	setmetatable(t, default_cache[typename] or default_meta(typename))
end

lazy_meta.__index = function(t, k)
	expand(t)
	return t[k]
end
lazy_meta.__pairs = function(t)
	expand(t)
	return pairs(t)
end

function decode_message(typename, bytes)
	return setmetatable({typename, bytes}, lazy_meta)
end

-- Defaults of absent fields come from a reader over an empty message.
function default_meta(typename)
	local m = default_cache[typename]
	if m then return m end
	local empty = c._rmessage_new(P, typename, "")
	c._add_rmessage(GC, empty)
	m = {}
	m.__index = function(t, k)
		local code, tname = field_type(typename, k)
		local v
		if code == 0 then
			return nil
		elseif code > 128 then
			v = {}
		elseif code == 6 then
			v = default(tname, {})
		elseif code == 1 or code == 3 then
			v = c._rmessage_integer(empty, k, 0)
			if code == 3 then v = v ~= 0 end
		elseif code == 2 then
			v = c._rmessage_real(empty, k, 0)
		elseif code == 4 or code == 5 or code == 9 then
			v = c._rmessage_string(empty, k, 0)
		elseif code == 7 then
			v = c._rmessage_int64(empty, k, 0)
		elseif code == 8 then
			v = c._rmessage_int32(empty, k, 0)
		elseif code == 10 then
			v = c._rmessage_int52(empty, k, 0)
		elseif code == 11 then
			v = c._rmessage_uint52(empty, k, 0)
		end
		return v
	end
	default_cache[typename] = m
	return m
end

function decode(typename, buffer, length)
	local t = {}
	local ok
	if length then
		ok = c._decode(P, decode_message, t, typename, buffer, length)
	else
		ok = c._decode(P, decode_message, t, typename, buffer)
	end
	if not ok then
		return false, c._last_error(P)
	end
	return setmetatable(t, default_meta(typename))
end

function default(typename, t)
	return setmetatable(t or {}, default_meta(typename))
end

function extract(t)
	if getmetatable(t) == lazy_meta then expand(t) end
	for _, v in pairs(t) do
		if type(v) == "table" then extract(v) end
	end
end

function register(buffer)
	c._env_register(P, buffer)
end

function register_file(filename)
	local f = assert(io.open(filename, "rb"))
	local buffer = f:read "*a"
	f:close()
	c._env_register(P, buffer)
end

function enum_id(enum_type, name)
	return c._env_enum_id(P, enum_type, name)
end

function check(typename, field)
	if field then
		return field_type(typename, field) ~= 0
	end
	return c._env_type(P, typename)
end

function lasterror()
	return c._last_error(P)
end

-- Pattern mode: "Msg f1 f2 ..." with values in the listed order.
local pattern_letters = {
	[1] = {"%d", "i"}, [2] = {"%F", "r"}, [3] = {"%d", "b"}, [4] = {"%d", "i"}, [5] = {"%s", "s"},
	[6] = {"%s", "m"}, [7] = {"%D", "x"}, [8] = {"%d", "p"}, [9] = {"%s", "s"}, [10] = {"%D", "d"},
	[11] = {"%D", "u"},
}
local pattern_cache = setmetatable({}, {__index = function(cache, pattern)
	local iter = string.gmatch(pattern, "[^ ]+")
	local message = iter()
	local cfmt, lfmt = {}, {}
	for name in iter do
		local code = field_type(message, name)
		local repeated = code > 128
		local l = assert(pattern_letters[repeated and code - 128 or code], name)
		table.insert(cfmt, name .. " " .. (repeated and "%a" or l[1]))
		table.insert(lfmt, repeated and string.upper(l[2]) or l[2])
	end
	local cobj = c._pattern_new(P, message, "@" .. table.concat(cfmt, " "))
	c._add_pattern(GC, cobj)
	local pat = {CObj = cobj, format = table.concat(lfmt)}
	pat.size = c._pattern_size(pat.format)
	cache[pattern] = pat
	return pat
end})

function pack(pattern, ...)
	local pat = pattern_cache[pattern]
	return c._pattern_pack(pat.CObj, pat.format, pat.size, ...)
end

function unpack(pattern, buffer, length)
	local pat = pattern_cache[pattern]
	return c._pattern_unpack(pat.CObj, pat.format, pat.size, buffer, length)
end
