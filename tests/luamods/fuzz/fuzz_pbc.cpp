// protobuf.c readers on arbitrary bytes: _decode, rmessage accessors and pattern unpack.

#include "FuzzLua.h"

// Byte 6 selects types[3], "t2.Scalars" (6 % 4 = 2), for _decode only; the rmessage and pattern
// readers take the same body as t2.Scalars whatever the byte says. fuzz() wraps none of these
// calls in pcall, so a reader that raises a Lua error aborts the target through Run, while a plain
// failure result is ignored.
static const char kDriver[] = R"lua(
local c = require "protobuf.c"
local f = assert(io.open(DATA_DIR .. "/fuzz.pb", "rb"))
local fds = f:read "*a"
f:close()
local env = c._env_new()
GC = c._gc(env)  -- global: the environment lives as long as the driver
c._env_register(env, fds)
local types = {"game.Table", "game.Player", "t2.Scalars", "game.Node"}
local pat = c._pattern_new(env, "t2.Scalars", "@f_int32 %d f_string %s p_int32 %a inner %s")
local function cb(name, bytes)
  local t = {}
  if not c._decode(env, cb, t, name, bytes) then t.bad = true end
  return t
end
function fuzz(data)
  local sel = data:byte(1) or 0
  local body = data:sub(2)
  local name = types[sel % #types + 1]
  c._decode(env, cb, {}, name, body)
  local r = c._rmessage_new(env, "t2.Scalars", body)
  if r then
    for _, key in ipairs{"f_int32", "f_sint32", "f_enum", "d_enum"} do
      c._rmessage_integer(r, key, 0)
      c._rmessage_string(r, key, 0)
    end
    c._rmessage_real(r, "f_float", 0)
    c._rmessage_int64(r, "f_fixed64", 0)
    c._rmessage_int32(r, "f_fixed32", 0)
    c._rmessage_uint52(r, "f_uint64", 0)
    for i = 0, c._rmessage_size(r, "r_inner") do
      local m = c._rmessage_message(r, "r_inner", i)
      c._rmessage_string(m, "name", 0)
    end
    c._rmessage_delete(r)
  end
  c._pattern_unpack(pat, "isIm", 0, body)
  return true
end
)lua";

// libFuzzer calls this once, before the first input, so the environment, schema and pattern built
// by the driver are shared by every input of the process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hall::luamods::fuzz::Init(kDriver);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hall::luamods::fuzz::Run(data, size);
    return 0;
}
